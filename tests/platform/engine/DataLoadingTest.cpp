// Templates and scenes from data: every field kind, references, editor events, copies of a loaded
// template (equal to a build from its data, independent, made without its files), the errors bad
// files must give, and scene loads with persistent objects.
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/DataLoading.h"
#include "platform/engine/EditorEvent.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// Writes small JSON files into a temporary project folder, loads them as templates or scenes, and
// checks the objects that result. The fixture writes the project settings, builds the Engine on
// that folder and then registers the component types the files name. Whole trees are compared as
// text in which references appear as places inside the tree, so copies at different addresses can
// match. Tests of failures capture the log and look for the words that name the file and the
// place.
enum class Mode { Slow, Fast };

// Gives the loader one component with many kinds of field. Data reaches a field or method only
// under the name registered for it in RegisterTestTypes, so a new member needs a line there before
// a file can use it.
class Everything : public Behaviour {
public:
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string label;
    Vector2 dir;
    Vector3 offset;
    Color tint;
    Gradient ramp;
    Mode mode = Mode::Slow;
    Layer layer;
    LayerMask mask;
    Ref<GameObject> target;
    Ref<Transform> anchor;
    Ref<Everything> peer;
    TemplateRef spawn;
    std::vector<Ref<GameObject>> list;
    std::vector<float> numbers;
    EditorEvent<> onFire;
    EditorEvent<bool> onToggle;

    // Written by the methods below and not registered as fields, so a changed value shows that a
    // call arrived rather than that data was loaded.
    int hits = 0;
    float lastValue = 0;
    bool lastBool = false;
    void Hit() { ++hits; }
    void SetValue(float v) { lastValue = v; }
    void SetBool(bool b) { lastBool = b; }
    // Not registered either, so data cannot set it: a copy shows 1 after its validation, while the
    // prototype stays at 0.
    int validated = 0;
    void OnValidate() override { ++validated; }
};

// Counts its validations in a field the data sets: a copy shows exactly one.
class Tally : public Behaviour {
public:
    std::vector<int> marks;
    // Appends the current size, so the list tells how often this ran and what it started from:
    // empty becomes [0], and [7] becomes [7, 1]. A second run would show as [7, 1, 2].
    void OnValidate() override { marks.push_back(static_cast<int>(marks.size())); }
};

// The fixture's constructor calls this for every test, so registering the same names again within
// one process has to work.
void RegisterTestTypes() {
    RegisterEngineTypes();
    Register<Tally>("Tally").Field("marks", &Tally::marks);
    // The "bad enum" case expects the error message to list these names as "Slow, Fast", in the
    // order given here.
    RegisterEnum<Mode>({{"Slow", Mode::Slow}, {"Fast", Mode::Fast}});
    Register<Everything>("Everything")
        .Field("flag", &Everything::flag)
        .Field("count", &Everything::count)
        .Field("speed", &Everything::speed)
        .Field("label", &Everything::label)
        .Field("dir", &Everything::dir)
        .Field("offset", &Everything::offset)
        .Field("tint", &Everything::tint)
        .Field("ramp", &Everything::ramp)
        .Field("mode", &Everything::mode)
        .Field("layer", &Everything::layer)
        .Field("mask", &Everything::mask)
        .Field("target", &Everything::target)
        .Field("anchor", &Everything::anchor)
        .Field("peer", &Everything::peer)
        .Field("spawn", &Everything::spawn)
        .Field("list", &Everything::list)
        .Field("numbers", &Everything::numbers)
        .Field("onFire", &Everything::onFire)
        .Field("onToggle", &Everything::onToggle)
        .Method("Hit", &Everything::Hit)
        .Method("SetValue", &Everything::SetValue)
        .Method("SetBool", &Everything::SetBool);
}

// A layer's number is its place in this list, counted from 0: UI is 5, LineDrawn is 6 and
// CantDrawOver is 7. The tests assert those numbers, so inserting a layer ahead of them would
// break the assertions.
const char* PROJECT = R"({"tags": ["Untagged", "Player", "Saw"],
  "layers": ["Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "LineDrawn", "CantDrawOver"]})";

class DataLoadingTest : public ::testing::Test {
protected:
    DataLoadingTest() {
        // The settings are on disk before the Engine is built on the folder. The puff template is
        // written here too because several tests name it.
        dir.Write("settings/project.json", PROJECT);
        dir.Write("resources/fx/puff.json", R"({"name": "puff", "root": {"name": "Puff"}})");
        eng = std::make_unique<Engine>(EngineConfig{dir.path()});
        RegisterTestTypes();
    }
    // Declared before eng, so it is destroyed after it: the folder outlives the Engine that was
    // configured with its path.
    testsupport::TempDir dir;
    std::unique_ptr<Engine> eng;
};

TEST_F(DataLoadingTest, EveryFieldKindLoads) {
    // Sets the registered fields in one file, with references to a child, to a grandchild and to
    // the root itself, so one load goes through the different conversions together.
    dir.Write("resources/things/full.json", R"({"name": "full", "root": {
      "name": "Root", "tag": "Saw", "layer": "LineDrawn", "position": [1, 2], "rotation": 30, "scale": [2, 3],
      "components": [{"type": "Everything", "flag": true, "count": 7, "speed": 1.5, "label": "hi",
        "dir": [1, 0], "offset": [1, 2, 3], "tint": "#FF000080",
        "ramp": {"colors": [[0, [1, 0, 0]], [1, [0, 0, 1]]], "alphas": [[0, 1], [1, 0]]},
        "mode": "Fast", "layer": "CantDrawOver", "mask": ["LineDrawn", "UI"],
        "target": {"ref": "Child"}, "anchor": {"ref": "Child/Grand"}, "peer": {"ref": "."},
        "spawn": {"template": "fx/puff"}, "list": [{"ref": "Child"}, {"ref": "Child/Grand"}],
        "numbers": [1, 2.5],
        "onFire": [{"target": "Child", "method": "SetActive", "args": [false]},
                   {"target": ".", "component": "Everything", "method": "SetValue", "args": [4.5]}],
        "onToggle": [{"target": ".", "component": "Everything", "method": "SetBool"}]}],
      "children": [{"name": "Child", "children": [{"name": "Grand", "active": false}]}]}})");
    auto t = Resources::Load("things/full");
    ASSERT_TRUE(t);
    GameObject* root = Instantiate(*t);
    auto* e = root->GetComponent<Everything>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(root->tag, "Saw");
    EXPECT_EQ(root->layer(), 6);
    // The file gives only two numbers for the scale, [2, 3]; the missing z becomes 1, not 0.
    EXPECT_EQ(root->transform()->localScale(), Vector3(2, 3, 1));
    EXPECT_FLOAT_EQ(root->transform()->eulerAngles().z, 30);
    EXPECT_TRUE(e->flag);
    EXPECT_EQ(e->count, 7);
    EXPECT_FLOAT_EQ(e->speed, 1.5f);
    EXPECT_EQ(e->label, "hi");
    EXPECT_EQ(e->offset, Vector3(1, 2, 3));
    // The last two digits of "#FF000080" are the alpha: hex 80 is 128, and 128 / 255 is about
    // 0.502.
    EXPECT_NEAR(e->tint.a, 128 / 255.0f, 1e-6);
    // Blue runs from 0 to 1 and alpha from 1 to 0 across the ramp, so halfway both are 0.5.
    EXPECT_NEAR(e->ramp.Evaluate(0.5f).b, 0.5f, 1e-5);
    EXPECT_NEAR(e->ramp.Evaluate(0.5f).a, 0.5f, 1e-5);
    EXPECT_EQ(e->mode, Mode::Fast);
    EXPECT_EQ(int(e->layer), 7);
    // The mask names LineDrawn and UI, layers 6 and 5, so those two bits are set and bit 0,
    // Default, is not.
    EXPECT_TRUE(e->mask.Contains(6) && e->mask.Contains(5) && !e->mask.Contains(0));
    ASSERT_TRUE(e->target);
    EXPECT_EQ(e->target->name, "Child");
    EXPECT_EQ(e->anchor->gameObject()->name, "Grand");
    // Grand is switched off in the file, yet the reference to it still resolves; being inactive
    // does not hide an object from a path.
    EXPECT_FALSE(e->anchor->gameObject()->activeSelf());
    // "." stands for the template's root object, and because the field holds a component reference
    // it resolves to the Everything found there, which is e itself.
    EXPECT_EQ(e->peer.Get(), e);
    ASSERT_EQ(e->list.size(), 2u);
    EXPECT_EQ(e->list[1]->name, "Grand");
    EXPECT_EQ(e->numbers, (std::vector<float>{1, 2.5f}));
    EXPECT_EQ(e->validated, 1) << "OnValidate ran on the instance before it entered the world";
    GameObject* puff = e->spawn.Instantiate();
    ASSERT_NE(puff, nullptr);
    EXPECT_EQ(puff->name, "Puff");

    // Runs both stored calls: SetActive(false) on Child, which names no component and so goes to
    // the object, and SetValue(4.5) on this component.
    e->onFire.Invoke();
    EXPECT_FALSE(e->target->activeSelf());
    EXPECT_FLOAT_EQ(e->lastValue, 4.5f);
    e->onToggle.Invoke(true);
    EXPECT_TRUE(e->lastBool) << "a call without arguments takes the event's own value";
    int codeCalls = 0;
    // The listener added in code runs beside the stored calls. It is removed between two Invokes,
    // so it counts 1; the stored calls simply set the same values again.
    auto id = e->onFire.AddListener([&codeCalls] { ++codeCalls; });
    e->onFire.Invoke();
    e->onFire.RemoveListener(id);
    e->onFire.Invoke();
    EXPECT_EQ(codeCalls, 1);
}

TEST_F(DataLoadingTest, ResourcesAreCachedAndMissingOnesReturnNull) {
    auto a = Resources::Load("fx/puff");
    auto b = Resources::Load("fx/puff");
    // Both loads must give the same template object, not two equal ones.
    EXPECT_EQ(a.get(), b.get());
    LogCapture log;
    EXPECT_EQ(Resources::Load("fx/none"), nullptr);
    EXPECT_TRUE(log.Contains("fx/none"));
    // A name that climbs out of the resources folder gives null, although the fixture did write a
    // file at that place.
    EXPECT_EQ(Resources::Load("../settings/project"), nullptr);
}

// Templates named by data are loaded with it (a shot fired later reads no file), including
// templates that name themselves, directly or through another.
TEST_F(DataLoadingTest, NamedTemplatesLoadWithTheDataEvenWhenTheyNameThemselves) {
    dir.Write("resources/fx/echo.json",
              R"({"root": {"name": "Echo", "components": [{"type": "Everything", "spawn": {"template": "fx/ping"}}]}})");
    dir.Write("resources/fx/ping.json",
              R"({"root": {"name": "Ping", "components": [{"type": "Everything", "spawn": {"template": "fx/echo"}}]}})");
    // Loading echo loads ping, which names echo again. The load has to end with both templates
    // usable rather than follow the circle forever.
    auto echo = Resources::Load("fx/echo");
    ASSERT_TRUE(echo);
    GameObject* first = Instantiate(*echo);
    auto* e = first->GetComponent<Everything>();
    ASSERT_NE(e, nullptr);
    // Changes the file after the load but before the spawn. Had the spawn read the disk, the
    // object would be called "Changed on disk" instead of "Ping".
    dir.Write("resources/fx/ping.json", R"({"root": {"name": "Changed on disk"}})");
    GameObject* ping = e->spawn.Instantiate();
    ASSERT_NE(ping, nullptr);
    EXPECT_EQ(ping->name, "Ping");  // read when echo was loaded, not now
    // Follows the circle one step further: ping's own spawn field has to lead back to echo.
    GameObject* again = ping->GetComponent<Everything>()->spawn.Instantiate();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->name, "Echo");
}

TEST_F(DataLoadingTest, EveryCopyOfATemplateRefersWithinItselfAndALaterFaultNamesItsOwnPlace) {
    // Copies are built one after another with reused build state: each must resolve into its own
    // tree, and a fault after them must not show a place left over from them.
    dir.Write("resources/fx/pair.json", R"({"root": {"name": "Pair", "components": [
        {"type": "Everything", "target": {"ref": "Left/Deep"}, "list": [{"ref": "."}, {"ref": "Pair/Right"}]}],
        "children": [{"name": "Left", "children": [{"name": "Deep"}]}, {"name": "Right",
            "components": [{"type": "Everything", "peer": {"ref": "."}, "anchor": {"ref": "Left"}}]}]}})");
    auto pair = Resources::Load("fx/pair");
    ASSERT_TRUE(pair);
    std::vector<GameObject*> copies;
    // All three copies exist before any is checked, so a reference that ended up in an earlier or
    // later copy would be found by the pointer comparisons below.
    for (int i = 0; i < 3; ++i) copies.push_back(Instantiate(*pair));
    for (GameObject* copy : copies) {
        ASSERT_NE(copy, nullptr);
        auto* e = copy->GetComponent<Everything>();
        Transform* right = copy->transform()->Find("Right");
        ASSERT_NE(right, nullptr);
        EXPECT_EQ(e->target.Get(), copy->transform()->Find("Left/Deep")->gameObject());
        ASSERT_EQ(e->list.size(), 2u);
        EXPECT_EQ(e->list[0].Get(), copy);
        // The file writes this path as "Pair/Right" and the target as "Left/Deep": a path may
        // start with the root's own name or leave it out.
        EXPECT_EQ(e->list[1].Get(), right->gameObject());
        auto* r = right->gameObject()->GetComponent<Everything>();
        EXPECT_EQ(r->peer.Get(), e);  // paths are read from the template's root
        EXPECT_EQ(r->anchor.Get(), copy->transform()->Find("Left"));
    }
    // The peer reference "C" is good, since C carries this very component; only "Ghost" is not.
    // The message must therefore name 'target' and the path 'B/C', with nothing left from the
    // field or the copies handled before.
    dir.Write("resources/bad/short.json", R"({"root": {"name": "B", "children": [{"name": "C",
        "components": [{"type": "Everything", "peer": {"ref": "C"}, "target": {"ref": "Ghost"}}]}]}})");
    LogCapture log;
    EXPECT_EQ(Resources::Load("bad/short"), nullptr);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    const std::string& text = log.Lines().front().text;
    EXPECT_NE(text.find("short.json: object 'B/C', component 'Everything', field 'target': reference 'Ghost' "
                        "names no object in this file"),
              std::string::npos)
        << text;
}

TEST_F(DataLoadingTest, ACopyMadeInTheMemoryOfADestroyedOneIsStillANewObject) {
    dir.Write("resources/fx/drop.json",
              R"({"root": {"name": "Drop", "components": [{"type": "Everything", "count": 3, "peer": {"ref": "."}}]}})");
    auto drop = Resources::Load("fx/drop");
    ASSERT_TRUE(drop);
    GameObject* first = Instantiate(*drop);
    auto* e = first->GetComponent<Everything>();
    // Leaves values in the old object that differ from the data, so anything surviving in the
    // reused memory would show in the checks on count and label.
    e->count = 99;
    e->label = "changed while alive";
    const int firstId = e->GetInstanceID();
    Ref<Everything> old = e;
    eng->Destroy(first);
    // The frame lets the destruction take effect. Only then can the reference be expected to read
    // null and the memory be free for the next copy.
    eng->Frame(0.02f);
    EXPECT_EQ(old.Get(), nullptr);

    GameObject* second = Instantiate(*drop);
    auto* fresh = second->GetComponent<Everything>();
    // This gives the later checks their force: with the address the same, a reference that
    // compared addresses alone would take the new object for the old one.
    EXPECT_EQ(static_cast<void*>(fresh), static_cast<void*>(e)) << "the memory of the destroyed one is used again";
    EXPECT_EQ(old.Get(), nullptr) << "a reference to the destroyed object stays null";
    EXPECT_EQ(Ref<Everything>(fresh).Get(), fresh);
    // The instance identifier belongs to the object and not to its memory, so it may not be
    // carried over to the new one.
    EXPECT_NE(fresh->GetInstanceID(), firstId);
    EXPECT_EQ(fresh->count, 3);
    EXPECT_EQ(fresh->label, "");
    EXPECT_EQ(fresh->peer.Get(), fresh);
    EXPECT_EQ(fresh->validated, 1);
}

// Everything a copy holds, as text: each object of the tree (pre-order) with its values and
// components, and every reference as the place of its target in the same tree ("outside" for one
// that leaves it).
class TreeText {
public:
    // Collects the tree once, at construction. Objects added or reparented later are not seen, so
    // a new TreeText is needed after such a change.
    explicit TreeText(GameObject* root) { Collect(root); }

    std::string Text() const {
        std::string out;
        for (std::size_t i = 0; i < _objects.size(); ++i) {
            const GameObject* o = _objects[i];
            const Transform* t = o->transform();
            out += fmt::format("#{} {} tag={} layer={} active={}/{} parent={} at={} euler={} scale={}\n", i,
                               o->name, o->tag, o->layer(), o->activeSelf(), o->activeInHierarchy(),
                               Place(t->parent()), V(t->localPosition()), V(t->localEulerAngles()),
                               V(t->localScale()));
            for (const auto& c : o->components()) {
                out += "  " + c->TypeName();
                if (c->IsBehaviour())
                    out += fmt::format(" enabled={}", static_cast<const Behaviour&>(*c).enabled());
                // Fields are printed for the two test types alone; any other component adds its
                // type name and, if it is a Behaviour, its enabled flag.
                if (auto* e = dynamic_cast<const Everything*>(c.get())) out += Fields(*e);
                if (auto* tally = dynamic_cast<const Tally*>(c.get()))
                    out += fmt::format(" marks={}", tally->marks);
                out += "\n";
            }
        }
        return out;
    }

private:
    void Collect(GameObject* o) {
        // An object is stored before its children, so the root is #0 and two trees of the same
        // shape number their objects alike. Place depends on that to make references comparable
        // between trees.
        _objects.push_back(o);
        for (Transform* child : o->transform()->children()) Collect(child->gameObject());
    }
    static std::string V(Vector2 v) { return fmt::format("({}, {})", v.x, v.y); }
    // The default float format of fmt prints the shortest text that reads back as the same value,
    // so floats that differ even slightly give different text.
    static std::string V(Vector3 v) { return fmt::format("({}, {}, {})", v.x, v.y, v.z); }
    static std::string C(Color c) { return fmt::format("({}, {}, {}, {})", c.r, c.g, c.b, c.a); }
    // Turns an address into a place: "#2" is the third object and "#2.1" the component at index 1
    // on it. The search covers this tree only, so a reference into another copy prints "outside"
    // and breaks the comparison.
    std::string Place(const Object* target) const {
        if (!target) return "null";
        for (std::size_t i = 0; i < _objects.size(); ++i) {
            if (target == _objects[i]) return fmt::format("#{}", i);
            const auto& components = _objects[i]->components();
            for (std::size_t k = 0; k < components.size(); ++k)
                if (target == components[k].get()) return fmt::format("#{}.{}", i, k);
        }
        return "outside";
    }
    template <typename T>
    std::string R(const Ref<T>& r) const {
        // Keeps two cases apart: a reference that reports itself unset prints "unset", while one
        // that was set but yields no object prints "null".
        return r.IsUnset() ? "unset" : Place(r.Get());
    }
    // Prints the stored calls only. Listeners added in code do not appear, so a test that cares
    // about them has to ask RuntimeListenerCount.
    std::string Calls(const EditorEventBase& event) const {
        std::string out = "[";
        for (const PersistentCall& call : event.calls)
            out += fmt::format("{}->{} {}.{}({}) ", call.targetPath, R(call.target), call.component,
                               call.method, Json(call.args).dump());
        return out + "]";
    }
    std::string Fields(const Everything& e) const {
        std::string ramp;
        for (auto& k : e.ramp.colorKeys) ramp += fmt::format("{}:{} ", k.time, C(k.color));
        for (auto& k : e.ramp.alphaKeys) ramp += fmt::format("{}:{} ", k.time, k.alpha);
        std::string list;
        for (auto& r : e.list) list += R(r) + " ";
        // Get is called only on a spawn field that is set. Just the path and the template's name
        // are printed, never its tree, so a template that names itself does not make this run on
        // without end.
        const auto spawned = e.spawn.IsSet() ? e.spawn.Get() : nullptr;
        return fmt::format(
            " validated={} flag={} count={} speed={} label={} dir={} offset={} tint={} ramp=[{}] mode={} "
            "layer={} mask={:#x} target={} anchor={} peer={} spawn={}:{} list=[{}] numbers={} onFire={} "
            "onToggle={}",
            e.validated, e.flag, e.count, e.speed, e.label, V(e.dir), V(e.offset), C(e.tint), ramp,
            static_cast<int>(e.mode), static_cast<int>(e.layer), static_cast<std::uint32_t>(e.mask),
            R(e.target), R(e.anchor), R(e.peer), e.spawn.path(), spawned ? spawned->name() : "-", list,
            e.numbers, Calls(e.onFire), Calls(e.onToggle));
    }
    // Plain pointers that own nothing: the text must be taken while the tree is still alive.
    std::vector<const GameObject*> _objects;
};

std::string TextOf(GameObject* root) {
    // A failed copy becomes the text "no object", so it shows as a readable mismatch instead of a
    // null dereference.
    return root ? TreeText(root).Text() : "no object";
}

struct Kinds {
    const char* label;
    const char* root;  // the root object of the template cases/kinds
    // GoogleTest finds this function by argument type and uses it to print the parameter, so
    // reports show the short label instead of the raw struct.
    friend void PrintTo(const Kinds& k, std::ostream* os) { *os << k.label; }
};

class FieldKindsTest : public DataLoadingTest, public ::testing::WithParamInterface<Kinds> {};

// A copy made from the prepared template holds what a build from the data holds, whatever the data
// sets, and so does every copy after it.
TEST_P(FieldKindsTest, ACopyEqualsABuildFromTheData) {
    // Needed by the "nested templates" case, where one component spawns fx/self; it is written for
    // every case to keep the test body the same.
    dir.Write(
        "resources/fx/self.json",
        R"({"root": {"name": "Self", "components": [{"type": "Everything", "spawn": {"template": "fx/self"}}]}})");
    const std::string text = std::string(R"({"name": "kinds", "root": )") + GetParam().root + "}";
    // The case is stored under the name cases/kinds, which the "nested templates" case uses to
    // name itself.
    dir.Write("resources/cases/kinds.json", text);
    auto t = Resources::Load("cases/kinds");
    ASSERT_TRUE(t);
    const Json doc = Json::parse(text);
    // Builds a tree straight from the parsed text, without going through the template's prepared
    // form. Its printout is the standard that the copies are held to.
    auto built = BuildTemplateTree(doc["root"], t->file(), true);
    ASSERT_TRUE(built);
    const std::string expected = TextOf(built->root());
    // Three copies in a row, because a fault in reused build state might spare the first and show
    // only in a later one.
    for (int copy = 0; copy < 3; ++copy) EXPECT_EQ(TextOf(Instantiate(*t)), expected) << "copy " << copy;
    // A bundle from Build is another way to get the tree, and it must print the same text as well.
    ObjectBundle detached = t->Build();
    EXPECT_EQ(TextOf(detached.root()), expected);
}

// Each case covers one group of settings. "references" has two siblings both called Child, so the
// two ways of building must pick the same one. The last case starts a Tally at [7], so a different
// number of validations would show in its marks.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldKindsTest,
    ::testing::Values(
        Kinds{"values", R"({"name": "Root", "tag": "Saw", "layer": "LineDrawn", "position": [1, 2, -3],
            "rotation": [10, 20, 30], "scale": 0.5, "components": [{"type": "Everything", "flag": true, "count": -7,
            "speed": 1.25e-3, "label": "a text longer than a string holds in itself", "dir": [0.1, -2],
            "offset": [1, 2], "tint": "#FF000080", "ramp": {"colors": [[0, [1, 0, 0]], [0.4, "#00FF00"], [1, [0, 0, 1, 0.5]]],
            "alphas": [[0, 1], [1, 0]]}, "mode": "Fast", "layer": "CantDrawOver", "mask": ["LineDrawn", "UI"],
            "numbers": [1, 2.5, -1e30]}]})"},
        Kinds{"solid colours and every layer", R"({"name": "Root", "rotation": 45, "scale": [2, 3],
            "components": [{"type": "Everything", "tint": [0.2, 0.4, 0.6], "ramp": "#336699", "mask": "Everything",
            "numbers": []}, {"type": "Everything", "ramp": [0.1, 0.2, 0.3, 0.4], "mask": []}]})"},
        Kinds{"references",
              R"({"name": "Root", "components": [{"type": "Everything", "target": {"ref": "Child"},
            "anchor": {"ref": "Child/Grand"}, "peer": {"ref": "."}, "list": [{"ref": "."}, {"ref": "Root/Child/Grand"},
            {"ref": "Child"}]}, {"type": "Everything", "peer": {"ref": "Child/Grand"}}],
            "children": [{"name": "Child", "components": [{"type": "Everything", "target": {"ref": "Root"},
              "anchor": {"ref": "."}, "peer": {"ref": "Child"}}],
              "children": [{"name": "Grand", "components": [{"type": "Tally"}, {"type": "Everything",
                "target": {"ref": "Child/Grand"}, "anchor": {"ref": "Child"}, "peer": {"ref": "."}}]}]},
            {"name": "Child"}]})"},
        Kinds{"unset and null", R"({"name": "Root", "components": [{"type": "Everything", "target": null,
            "peer": null, "spawn": null, "list": [null, {"ref": "."}]}]})"},
        Kinds{"editor events", R"({"name": "Root", "components": [{"type": "Everything",
            "onFire": [{"target": "Child", "method": "SetActive", "args": [false]},
                       {"target": ".", "component": "Everything", "method": "SetValue", "args": [4.5]},
                       {"target": "Root/Child", "component": "GameObject", "method": "SetActive"}],
            "onToggle": [{"target": "Child", "component": "Everything", "method": "SetBool"}]}],
            "children": [{"name": "Child", "components": [{"type": "Everything"}]}]})"},
        Kinds{"nested templates",
              R"({"name": "Root", "components": [{"type": "Everything", "spawn": {"template": "fx/puff"}}],
            "children": [{"name": "Again", "components": [{"type": "Everything", "spawn": "cases/kinds"}]},
                         {"name": "Other", "components": [{"type": "Everything", "spawn": {"template": "fx/self"}}]}]})"},
        Kinds{"inactive, disabled and validated",
              R"({"name": "Root", "components": [{"type": "Tally", "marks": [7]},
            {"type": "Everything", "enabled": false}, {"type": "Everything", "enabled": true}],
            "children": [{"name": "Off", "active": false, "children": [{"name": "Under", "components": [{"type": "Tally"}]}]},
                         {"name": "On", "active": true, "layer": "Water"}]})"}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so "unset and
        // null" becomes "unset_and_null". Labels must still differ after the replacement, because
        // test names have to be unique.
        std::string n = info.param.label;
        for (char& c : n)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

// Copies share no value with each other or with the template: changing every kind of field of one
// leaves the next copy, an earlier one and the prototype as they were.
TEST_F(DataLoadingTest, CopiesShareNothingWithEachOtherOrTheTemplate) {
    // The fields chosen here hold storage of their own: a long text, number and key lists,
    // references and stored event calls. A shallow copy would share exactly these.
    dir.Write("resources/fx/kit.json", R"({"root": {"name": "Kit", "tag": "Saw", "components": [
        {"type": "Everything", "label": "a text longer than a string holds in itself", "numbers": [1, 2],
         "ramp": {"colors": [[0, "#FF0000"], [1, "#0000FF"]]}, "list": [{"ref": "Part"}], "target": {"ref": "Part"},
         "onFire": [{"target": "Part", "method": "SetActive", "args": [false]}]},
        {"type": "Tally", "marks": [7]}],
      "children": [{"name": "Part", "position": [1, 0]}]}})");
    auto kit = Resources::Load("fx/kit");
    ASSERT_TRUE(kit);
    // Taken before the first copy is made, so the last comparison also catches a change caused by
    // copying itself.
    const std::string prototype = TextOf(kit->prepared().prototype().root());
    GameObject* first = Instantiate(*kit);
    GameObject* second = Instantiate(*kit);
    const std::string fresh = TextOf(first);
    ASSERT_EQ(TextOf(second), fresh);

    auto* e = first->GetComponent<Everything>();
    e->label += " and then some";
    e->numbers.push_back(3);
    e->ramp.colorKeys[0].color = Color(0, 1, 0);
    e->list.emplace_back(first);
    e->target = first;
    // These two lines edit the stored call and its argument in place, which would reach other
    // copies if the call list were shared.
    e->onFire.calls[0].targetPath = "Elsewhere";
    e->onFire.calls[0].args[0] = true;
    e->onFire.AddListener([] {});
    first->GetComponent<Tally>()->marks.push_back(99);
    first->name = "Renamed";
    first->tag = "Player";
    first->transform()->GetChild(0)->SetLocalPosition({5, 5, 0});
    first->transform()->GetChild(0)->gameObject()->SetActive(false);
    // Makes sure the edits are visible in the text at all; without this, the equalities below
    // could hold while proving nothing.
    ASSERT_NE(TextOf(first), fresh);

    EXPECT_EQ(TextOf(second), fresh);
    // Made after the edits, so anything that leaked from the first copy into the template would
    // appear here.
    GameObject* third = Instantiate(*kit);
    EXPECT_EQ(TextOf(third), fresh);
    // Asked separately because the text leaves out listeners added in code.
    EXPECT_EQ(third->GetComponent<Everything>()->onFire.RuntimeListenerCount(), 0);
    // The stored call switches off Part. It must reach the third copy's own child, while the
    // second copy's Part, checked next, stays active.
    third->GetComponent<Everything>()->onFire.Invoke();
    EXPECT_FALSE(third->transform()->GetChild(0)->gameObject()->activeSelf())
        << "the event acts on its own copy";
    EXPECT_TRUE(second->transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_EQ(TextOf(kit->prepared().prototype().root()), prototype);
    EXPECT_NE(prototype.find("validated=0"), std::string::npos) << "the prototype itself is never validated\n"
                                                                << prototype;
}

// Once loaded, a template and the templates it names are copied without their files.
TEST_F(DataLoadingTest, ACopyNeedsNoFileOfItsTemplates) {
    dir.Write(
        "resources/fx/holder.json",
        R"({"root": {"name": "Holder", "components": [{"type": "Everything", "spawn": {"template": "fx/puff"}}]}})");
    auto holder = Resources::Load("fx/holder");
    ASSERT_TRUE(holder);
    // The files go only after the load, so from here on the copy and its spawn can use nothing but
    // what is already in memory.
    std::filesystem::remove_all(dir.File("resources"));
    LogCapture log;
    GameObject* copy = Instantiate(*holder, Vector3(1, 2, 0), Vector3(0, 0, 90));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform()->position(), Vector3(1, 2, 0));
    EXPECT_FLOAT_EQ(copy->transform()->eulerAngles().z, 90);
    GameObject* puff = copy->GetComponent<Everything>()->spawn.Instantiate();
    ASSERT_NE(puff, nullptr);
    EXPECT_EQ(puff->name, "Puff");
    // Catches a file access that failed but was papered over: it would leave a warning or an error
    // even if the objects looked right.
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0);
}

struct BadFile {
    const char* label;
    // A std::string rather than a plain pointer, because the nesting and size cases join pieces
    // made by Repeat at run time.
    std::string content;
    // Each text has to appear somewhere in the captured lines taken together, not necessarily all
    // in one message.
    std::vector<const char*> mustMention;
};

std::string Repeat(const std::string& part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += part;
    return out;
}

class BadTemplateTest : public DataLoadingTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadTemplateTest, FailsWithAMessageNamingWhere) {
    dir.Write("resources/bad/case.json", GetParam().content);
    // Capturing starts just before the load, so the lines searched below come from this load and
    // not from the fixture's setup.
    LogCapture log;
    EXPECT_EQ(Resources::Load("bad/case"), nullptr);
    ASSERT_GE(log.Count(LogLevel::Error), 1);
    std::string all;
    for (auto& l : log.Lines()) {
        all += l.text + "\n";
        // The limit holds for each line on its own. It matters in the "huge value" case, whose bad
        // field is a list of about a million characters.
        EXPECT_LT(l.text.size(), 600u) << "messages quote a short excerpt of the file";
    }
    EXPECT_NE(all.find("bad/case.json"), std::string::npos) << all;
    for (const char* needle : GetParam().mustMention) EXPECT_NE(all.find(needle), std::string::npos) << needle << "\n" << all;
}

// The number cases fail at different stages. 1e400 is too big for a double, so the text itself is
// refused with a line number; 1e39 fits a double but not a float, whose largest value is about
// 3.4e38, so that message can name the object. 4294967296 is 2 to the power 32 and would wrap to 0
// in a 32-bit int. The 100000 levels of nesting must be refused by the depth limit, since
// recursion without one could exhaust the stack.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadTemplateTest,
    ::testing::Values(
        BadFile{"not json", "{\"root\": {", {"not valid JSON"}},
        BadFile{"no root", R"({"name": "x"})", {"root"}},
        BadFile{"unknown component", R"({"root": {"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}})",
                {"A/B", "Nope", "unknown component type"}},
        BadFile{"unknown field", R"({"root": {"name": "A", "components": [{"type": "Everything", "sped": 1}]}})",
                {"'A'", "Everything", "sped", "unknown field"}},
        BadFile{"wrong type", R"({"root": {"name": "A", "components": [{"type": "Everything", "speed": "fast"}]}})",
                {"Everything", "speed", "expected a number"}},
        BadFile{"int as float", R"({"root": {"name": "A", "components": [{"type": "Everything", "count": 1.5}]}})",
                {"count", "whole number"}},
        BadFile{"bad enum", R"({"root": {"name": "A", "components": [{"type": "Everything", "mode": "Medium"}]}})",
                {"mode", "Medium", "Slow, Fast"}},
        BadFile{"bad layer", R"({"root": {"name": "A", "layer": "Lava"}})", {"layer", "Lava"}},
        BadFile{"bad tag", R"({"root": {"name": "A", "tag": "Enemy"}})", {"Enemy"}},
        BadFile{"dangling ref", R"({"root": {"name": "A", "components": [{"type": "Everything", "target": {"ref": "Ghost"}}]}})",
                {"target", "Ghost"}},
        BadFile{"missing template", R"({"root": {"name": "A", "components": [{"type": "Everything", "spawn": {"template": "fx/gone"}}]}})",
                {"spawn", "fx/gone"}},
        BadFile{"bad event method", R"({"root": {"name": "A", "components": [{"type": "Everything", "onFire": [{"target": ".", "component": "Everything", "method": "Explode"}]}]}})",
                {"onFire", "Explode"}},
        BadFile{"unknown object key", R"({"root": {"name": "A", "colour": 1}})", {"colour"}},
        BadFile{"name a number", R"({"name": 5, "root": {"name": "A"}})", {"\"name\" must be a text", "5"}},
        BadFile{"name null", R"({"name": null, "root": {"name": "A"}})", {"\"name\" must be a text"}},
        BadFile{"name a list", R"({"name": [1], "root": {"name": "A"}})", {"\"name\" must be a text"}},
        BadFile{"root not an object", R"({"name": "x", "root": [1]})", {"root"}},
        BadFile{"number beyond a double", R"({"root": {"name": "A", "position": [1e400, 0]}})",
                {"not valid JSON", "1e400", "line 1"}},
        BadFile{"float beyond a float", R"({"root": {"name": "A", "position": [1e39, 0]}})",
                {"'A'", "position", "range of a float"}},
        BadFile{"rotation beyond a float", R"({"root": {"name": "A", "rotation": 1e308}})", {"rotation", "range of a float"}},
        BadFile{"scale beyond a float", R"({"root": {"name": "A", "scale": -1e300}})", {"scale", "range of a float"}},
        BadFile{"int beyond an int", R"({"root": {"name": "A", "components": [{"type": "Everything", "count": 4294967296}]}})",
                {"count", "2147483647", "4294967296"}},
        BadFile{"gradient key beyond a float", R"({"root": {"name": "A", "components": [{"type": "Everything", "ramp": {"colors": [[1e300, "#FFFFFF"]]}}]}})",
                {"ramp", "colour key"}},
        BadFile{"children nested too deep", R"({"root": {"name": "A", "children": [)" + Repeat(R"({"children": [)", 100000) +
                Repeat("]}", 100000) + "]}}", {"nested deeper than 100", "line 1"}},
        BadFile{"field nested too deep", R"({"root": {"name": "A", "components": [{"type": "Everything", "numbers": )" +
                Repeat("[", 100000) + Repeat("]", 100000) + "}]}}", {"nested deeper than 100"}},
        BadFile{"huge value in a message", R"({"root": {"name": "A", "components": [{"type": "Everything", "speed": [)" +
                Repeat("123456789,", 100000) + "0]}]}}", {"speed", "expected a number", "..."}}),
    [](const auto& info) {
        // The same rule for names as in the cases above: "float beyond a float" becomes
        // "float_beyond_a_float".
        std::string n = info.param.label;
        for (char& c : n) if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST_F(DataLoadingTest, ObjectTreesMadeInMemoryAreHeldToTheNestingLimitToo) {
    Json root = {{"name", "Leaf"}};
    // Wraps the tree from the inside out: each pass moves the tree so far into the child list of a
    // new parent. Sixty passes around the leaf give 61 levels of objects, above the limit of 50.
    for (int i = 0; i < 60; ++i) root = Json{{"name", "Level"}, {"children", Json::array({std::move(root)})}};
    LogCapture log;
    // No text is parsed on this path, so the depth check made while reading JSON cannot help; the
    // limit has to be applied to the object tree itself.
    EXPECT_EQ(Resources::FromJson(Json{{"name", "deep"}, {"root", root}}, "memory"), nullptr);
    EXPECT_TRUE(log.Contains("objects are nested deeper than 50 levels", LogLevel::Error));
}

TEST_F(DataLoadingTest, SceneLoadKeepsPersistentObjectsAndIgnoresUnknownScenes) {
    dir.Write("scenes/First.json", R"({"name": "First", "objects": [{"name": "Keeper"}, {"name": "Local"}]})");
    // Other refers to Helper/Deep, which comes after it in the file, so a reference may point
    // forward to an object listed later.
    dir.Write("scenes/Second.json", R"({"name": "Second", "objects": [{"name": "Other",
        "components": [{"type": "Everything", "target": {"ref": "Helper/Deep"}}]},
        {"name": "Helper", "children": [{"name": "Deep"}]}]})");
    ASSERT_TRUE(eng->LoadSceneNow("First"));
    GameObject* keeper = eng->Find("Keeper");
    DontDestroyOnLoad(keeper);
    // A Ref rather than a pointer, so the test can ask after the scene change whether Local still
    // exists.
    Ref<GameObject> local(eng->Find("Local"));

    eng->LoadScene("Second");
    EXPECT_TRUE(local) << "the load applies at the end of the frame";
    // Local goes with its scene, while Keeper must be the same object as before and not one made
    // again under that name.
    eng->Frame(0.02f);
    EXPECT_FALSE(local);
    EXPECT_EQ(eng->Find("Keeper"), keeper);
    EXPECT_EQ(eng->ActiveSceneName(), "Second");
    auto* other = eng->Find("Other")->GetComponent<Everything>();
    EXPECT_EQ(other->target->name, "Deep") << "scene references start at a root object's name";

    LogCapture log;
    // A scene that cannot be found leaves the current one in place: the name stays Second, its
    // objects stay alive, and the only trace is the logged error.
    eng->LoadScene("Nowhere");
    eng->Frame(0.02f);
    EXPECT_EQ(eng->ActiveSceneName(), "Second");
    EXPECT_NE(eng->Find("Other"), nullptr);
    EXPECT_TRUE(log.Contains("Nowhere", LogLevel::Error));
}

TEST_F(DataLoadingTest, AsyncSceneLoadCompletesAFrameLater) {
    dir.Write("scenes/A.json", R"({"name": "A", "objects": [{"name": "InA"}]})");
    auto op = eng->LoadSceneAsync("A");
    EXPECT_FALSE(op->isDone());
    eng->Frame(0.02f);
    // One frame is enough for LoadScene, but here it only moves the progress above 0; the load is
    // done after the second frame, and progress then reads 1.
    EXPECT_FALSE(op->isDone());
    EXPECT_GT(op->progress(), 0);
    eng->Frame(0.02f);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1);
    EXPECT_NE(eng->Find("InA"), nullptr);
}

}  // namespace
