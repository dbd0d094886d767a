/*
 * Reads a level template as JSON and walks its object tree to find which known level-object
 * classes it uses and whether drawing is forbidden anywhere. Objects lead to their components and
 * children, and component fields can lead to further template files, whose roots are walked in the
 * same way. A Collector carries this recursion and writes straight into the LevelFacts being
 * built. The class table both filters what is collected and sets the order in which families are
 * later listed.
 */
#include "tools/levelcheck/LevelFacts.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace levelcheck {

namespace {

using Json = nlohmann::json;

constexpr const char* NO_DRAW_LAYER = "CantDrawOver";
constexpr const char* NO_DRAW_FAMILY = "no-draw areas";

// Sets `error` only on failure, so a caller must look at the returned optional and not at the
// text.
std::optional<Json> ReadJson(const std::string& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file + ": cannot be read";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, malformed or empty text comes back as a discarded value, which
    // the next check turns into an error.
    Json doc = Json::parse(text.str(), nullptr, false);
    if (doc.is_discarded()) {
        error = file + ": not valid JSON";
        return std::nullopt;
    }
    return doc;
}

// Holds references into the LevelFacts under construction, so it must not outlive that object.
struct Collector {
    const std::string& resourcesDir;
    std::set<std::string>& classes;
    bool& noDraw;
    // Paths already entered, shared by the whole walk. Without it, templates that name each other
    // would recurse forever.
    std::set<std::string> visited;

    // Named templates are followed wherever a field holds {"template": path}.
    void Fields(const Json& value) {
        if (value.is_object()) {
            // Only an object whose sole key is "template" counts as a reference; one with more
            // keys is searched field by field like any other value.
            if (value.size() == 1 && value.contains("template") && value["template"].is_string()) {
                Template(value["template"].get<std::string>());
                return;
            }
            for (const auto& item : value) Fields(item);
        } else if (value.is_array()) {
            for (const auto& item : value) Fields(item);
        }
    }

    void Object(const Json& object) {
        // value() throws on anything that is not an object, hence this guard and the one on each
        // component.
        if (!object.is_object()) return;
        if (object.value("layer", std::string()) == NO_DRAW_LAYER) noDraw = true;
        if (object.contains("components") && object["components"].is_array()) {
            for (const Json& c : object["components"]) {
                if (!c.is_object()) continue;
                const std::string type = c.value("type", std::string());
                if (LevelFacts::FamilyOf(type)) classes.insert(type);
                // Runs for components of unknown type too, since their fields may still name a
                // template that holds known classes.
                Fields(c);
            }
        }
        if (object.contains("children") && object["children"].is_array())
            for (const Json& child : object["children"]) Object(child);
    }

    void Template(const std::string& path) {
        if (!visited.insert(path).second) return;
        std::string ignored;
        // A named template that cannot be read or has no root adds nothing and does not fail the
        // level; its error text is dropped.
        if (auto doc = ReadJson(resourcesDir + "/" + path + ".json", ignored); doc && doc->contains("root"))
            Object((*doc)["root"]);
    }
};

}  // namespace

const std::vector<ClassFamily>& LevelFacts::KnownClasses() {
    // Row order matters: Families() reports in this order, so a new class belongs beside the
    // others of its family. The entries point to string literals, so the pointers handed out stay
    // valid for the whole run.
    static const std::vector<ClassFamily> classes = {
        {"TriggerWithLineDrawn", "contact rules"},
        {"IW2_DangerTrigger", "contact rules"},
        {"PeaceRangeNew", "contact rules"},
        {"DynamicAfterDraw", "activation"},
        {"IW2_DelayDynamic", "activation"},
        {"IdleRigidbody", "activation"},
        {"NormalAfterDraw", "activation"},
        {"IW4_CallAfterDraw", "activation"},
        {"IW4_CallOnCollision", "activation"},
        {"IW5_CallOnEnable", "activation"},
        {"Fan85Fix", "activation"},
        {"ObjForce", "activation"},
        {"IW4_ObjForce2", "activation"},
        {"IW4_ForceExtend", "activation"},
        {"SpringForce", "activation"},
        {"ObjectCanMoving", "movers"},
        {"IW2_Saw", "movers"},
        {"IW2_NamLun117", "movers"},
        {"IW2_MoveDeltaTime", "movers"},
        {"Player85Fix", "movers"},
        {"BladeSaw95", "movers"},
        {"WallFix5", "movers"},
        {"ObjCanRotate", "movers"},
        {"sun36", "movers"},
        {"Saw52", "movers"},
        {"SawVisual", "movers"},
        {"Saw52Fix", "movers"},
        {"IW2_MoveLoop", "movers"},
        {"ObjectCanScale", "movers"},
        {"IW2_ScalingMove", "movers"},
        {"IW2_Teleport", "movers"},
        {"Bullet61", "projectiles"},
        {"Bullet61Fix", "projectiles"},
        {"Box61Fix", "projectiles"},
        {"CanonShootBullet", "projectiles"},
        {"IW2_DelayShoot", "projectiles"},
        {"BulletAddFx", "projectiles"},
        {"GunSoundOneShot", "projectiles"},
        {"SlowBullet", "projectiles"},
        {"Arrow21", "projectiles"},
        {"Ballon21", "projectiles"},
        {"Bomb", "explosives"},
        {"IW4_NewBomb", "explosives"},
        {"IW4_NewBomb2", "explosives"},
        {"NewBomb67Fix", "explosives"},
        {"Bomb67Fix", "explosives"},
        {"ManDropBomb49", "explosives"},
        {"BeeControl98", "creatures"},
        {"Balloon74", "creatures"},
        {"Nose74", "creatures"},
        {"Mermaid63", "creatures"},
        {"Monkey48", "creatures"},
        {"Tazan90", "creatures"},
        {"Planet76", "creatures"},
        {"Snow35", "creatures"},
        {"NewRain", "creatures"},
        {"NewCloud", "creatures"},
        {"Lava91", "creatures"},
        {"GameObjEffects", "effects"},
        {"Tongue66", "beams"},
        {"Hand45", "beams"},
        {"Lighting17", "beams"},
        {"IW2_LightingDeath", "beams"},
        {"IW4_LightingTrigger", "beams"},
    };
    return classes;
}

const char* LevelFacts::FamilyOf(const std::string& className) {
    for (const ClassFamily& c : KnownClasses())
        if (className == c.className) return c.family;
    // Null marks a class outside the table, which the collector uses to leave it out.
    return nullptr;
}

std::optional<LevelFacts> LevelFacts::Read(const std::string& file, const std::string& resourcesDir,
                                           std::string& error) {
    auto doc = ReadJson(file, error);
    if (!doc) return std::nullopt;
    // Stricter than for named templates: the level's own file must have a root, or the whole read
    // fails.
    if (!doc->is_object() || !doc->contains("root")) {
        error = file + ": not a template (expected {\"name\": ..., \"root\": OBJECT})";
        return std::nullopt;
    }
    LevelFacts facts;
    Collector collect{resourcesDir, facts._classes, facts._noDrawArea, {}};
    collect.Object((*doc)["root"]);
    return facts;
}

std::vector<std::string> LevelFacts::Families() const {
    std::vector<std::string> out;
    for (const ClassFamily& c : KnownClasses()) {
        if (!_classes.count(c.className)) continue;
        // Goes by the table and not by the set's alphabetical order: Bomb, Bullet61 and Saw52 give
        // movers, projectiles, explosives. Comparing with the last entry skips further classes of
        // the same family cheaply; the scan below keeps a family single even if its rows were not
        // adjacent.
        if (out.empty() || out.back() != c.family) {
            bool seen = false;
            for (const auto& f : out) seen = seen || f == c.family;
            if (!seen) out.push_back(c.family);
        }
    }
    if (_noDrawArea) out.push_back(NO_DRAW_FAMILY);
    return out;
}

}  // namespace levelcheck
