// Templates and scenes from data: every field kind, references, editor events, the errors bad
// files must give, and scene loads with persistent objects.
#include <gtest/gtest.h>

#include "platform/engine/EditorEvent.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

enum class Mode { Slow, Fast };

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

    int hits = 0;
    float lastValue = 0;
    bool lastBool = false;
    void Hit() { ++hits; }
    void SetValue(float v) { lastValue = v; }
    void SetBool(bool b) { lastBool = b; }
    int validated = 0;
    void OnValidate() override { ++validated; }
};

void RegisterTestTypes() {
    RegisterEngineTypes();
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

const char* PROJECT = R"({"tags": ["Untagged", "Player", "Saw"],
  "layers": ["Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "LineDrawn", "CantDrawOver"]})";

class DataLoadingTest : public ::testing::Test {
protected:
    DataLoadingTest() {
        dir.Write("settings/project.json", PROJECT);
        dir.Write("resources/fx/puff.json", R"({"name": "puff", "root": {"name": "Puff"}})");
        eng = std::make_unique<Engine>(EngineConfig{dir.path()});
        RegisterTestTypes();
    }
    testsupport::TempDir dir;
    std::unique_ptr<Engine> eng;
};

TEST_F(DataLoadingTest, EveryFieldKindLoads) {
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
    EXPECT_EQ(root->transform()->localScale(), Vector3(2, 3, 1));
    EXPECT_FLOAT_EQ(root->transform()->eulerAngles().z, 30);
    EXPECT_TRUE(e->flag);
    EXPECT_EQ(e->count, 7);
    EXPECT_FLOAT_EQ(e->speed, 1.5f);
    EXPECT_EQ(e->label, "hi");
    EXPECT_EQ(e->offset, Vector3(1, 2, 3));
    EXPECT_NEAR(e->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_NEAR(e->ramp.Evaluate(0.5f).b, 0.5f, 1e-5);
    EXPECT_NEAR(e->ramp.Evaluate(0.5f).a, 0.5f, 1e-5);
    EXPECT_EQ(e->mode, Mode::Fast);
    EXPECT_EQ(int(e->layer), 7);
    EXPECT_TRUE(e->mask.Contains(6) && e->mask.Contains(5) && !e->mask.Contains(0));
    ASSERT_TRUE(e->target);
    EXPECT_EQ(e->target->name, "Child");
    EXPECT_EQ(e->anchor->gameObject()->name, "Grand");
    EXPECT_FALSE(e->anchor->gameObject()->activeSelf());
    EXPECT_EQ(e->peer.Get(), e);
    ASSERT_EQ(e->list.size(), 2u);
    EXPECT_EQ(e->list[1]->name, "Grand");
    EXPECT_EQ(e->numbers, (std::vector<float>{1, 2.5f}));
    EXPECT_EQ(e->validated, 1) << "OnValidate ran on the instance before it entered the world";
    GameObject* puff = e->spawn.Instantiate();
    ASSERT_NE(puff, nullptr);
    EXPECT_EQ(puff->name, "Puff");

    e->onFire.Invoke();
    EXPECT_FALSE(e->target->activeSelf());
    EXPECT_FLOAT_EQ(e->lastValue, 4.5f);
    e->onToggle.Invoke(true);
    EXPECT_TRUE(e->lastBool) << "a call without arguments takes the event's own value";
    int codeCalls = 0;
    auto id = e->onFire.AddListener([&codeCalls] { ++codeCalls; });
    e->onFire.Invoke();
    e->onFire.RemoveListener(id);
    e->onFire.Invoke();
    EXPECT_EQ(codeCalls, 1);
}

TEST_F(DataLoadingTest, ResourcesAreCachedAndMissingOnesReturnNull) {
    auto a = Resources::Load("fx/puff");
    auto b = Resources::Load("fx/puff");
    EXPECT_EQ(a.get(), b.get());
    LogCapture log;
    EXPECT_EQ(Resources::Load("fx/none"), nullptr);
    EXPECT_TRUE(log.Contains("fx/none"));
    EXPECT_EQ(Resources::Load("../settings/project"), nullptr);
}

// Templates named by data are loaded with it (a shot fired later reads no file), including
// templates that name themselves, directly or through another.
TEST_F(DataLoadingTest, NamedTemplatesLoadWithTheDataEvenWhenTheyNameThemselves) {
    dir.Write("resources/fx/echo.json",
              R"({"root": {"name": "Echo", "components": [{"type": "Everything", "spawn": {"template": "fx/ping"}}]}})");
    dir.Write("resources/fx/ping.json",
              R"({"root": {"name": "Ping", "components": [{"type": "Everything", "spawn": {"template": "fx/echo"}}]}})");
    auto echo = Resources::Load("fx/echo");
    ASSERT_TRUE(echo);
    GameObject* first = Instantiate(*echo);
    auto* e = first->GetComponent<Everything>();
    ASSERT_NE(e, nullptr);
    dir.Write("resources/fx/ping.json", R"({"root": {"name": "Changed on disk"}})");
    GameObject* ping = e->spawn.Instantiate();
    ASSERT_NE(ping, nullptr);
    EXPECT_EQ(ping->name, "Ping");  // read when echo was loaded, not now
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
    for (int i = 0; i < 3; ++i) copies.push_back(Instantiate(*pair));
    for (GameObject* copy : copies) {
        ASSERT_NE(copy, nullptr);
        auto* e = copy->GetComponent<Everything>();
        Transform* right = copy->transform()->Find("Right");
        ASSERT_NE(right, nullptr);
        EXPECT_EQ(e->target.Get(), copy->transform()->Find("Left/Deep")->gameObject());
        ASSERT_EQ(e->list.size(), 2u);
        EXPECT_EQ(e->list[0].Get(), copy);
        EXPECT_EQ(e->list[1].Get(), right->gameObject());
        auto* r = right->gameObject()->GetComponent<Everything>();
        EXPECT_EQ(r->peer.Get(), e);  // paths are read from the template's root
        EXPECT_EQ(r->anchor.Get(), copy->transform()->Find("Left"));
    }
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
    e->count = 99;
    e->label = "changed while alive";
    const int firstId = e->GetInstanceID();
    Ref<Everything> old = e;
    eng->Destroy(first);
    eng->Frame(0.02f);
    EXPECT_EQ(old.Get(), nullptr);

    GameObject* second = Instantiate(*drop);
    auto* fresh = second->GetComponent<Everything>();
    EXPECT_EQ(static_cast<void*>(fresh), static_cast<void*>(e)) << "the memory of the destroyed one is used again";
    EXPECT_EQ(old.Get(), nullptr) << "a reference to the destroyed object stays null";
    EXPECT_EQ(Ref<Everything>(fresh).Get(), fresh);
    EXPECT_NE(fresh->GetInstanceID(), firstId);
    EXPECT_EQ(fresh->count, 3);
    EXPECT_EQ(fresh->label, "");
    EXPECT_EQ(fresh->peer.Get(), fresh);
    EXPECT_EQ(fresh->validated, 1);
}

struct BadFile {
    const char* label;
    std::string content;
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
    LogCapture log;
    EXPECT_EQ(Resources::Load("bad/case"), nullptr);
    ASSERT_GE(log.Count(LogLevel::Error), 1);
    std::string all;
    for (auto& l : log.Lines()) {
        all += l.text + "\n";
        EXPECT_LT(l.text.size(), 600u) << "messages quote a short excerpt of the file";
    }
    EXPECT_NE(all.find("bad/case.json"), std::string::npos) << all;
    for (const char* needle : GetParam().mustMention) EXPECT_NE(all.find(needle), std::string::npos) << needle << "\n" << all;
}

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
        std::string n = info.param.label;
        for (char& c : n) if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST_F(DataLoadingTest, ObjectTreesMadeInMemoryAreHeldToTheNestingLimitToo) {
    Json root = {{"name", "Leaf"}};
    for (int i = 0; i < 60; ++i) root = Json{{"name", "Level"}, {"children", Json::array({std::move(root)})}};
    LogCapture log;
    EXPECT_EQ(Resources::FromJson(Json{{"name", "deep"}, {"root", root}}, "memory"), nullptr);
    EXPECT_TRUE(log.Contains("objects are nested deeper than 50 levels", LogLevel::Error));
}

TEST_F(DataLoadingTest, SceneLoadKeepsPersistentObjectsAndIgnoresUnknownScenes) {
    dir.Write("scenes/First.json", R"({"name": "First", "objects": [{"name": "Keeper"}, {"name": "Local"}]})");
    dir.Write("scenes/Second.json", R"({"name": "Second", "objects": [{"name": "Other",
        "components": [{"type": "Everything", "target": {"ref": "Helper/Deep"}}]},
        {"name": "Helper", "children": [{"name": "Deep"}]}]})");
    ASSERT_TRUE(eng->LoadSceneNow("First"));
    GameObject* keeper = eng->Find("Keeper");
    DontDestroyOnLoad(keeper);
    Ref<GameObject> local(eng->Find("Local"));

    eng->LoadScene("Second");
    EXPECT_TRUE(local) << "the load applies at the end of the frame";
    eng->Frame(0.02f);
    EXPECT_FALSE(local);
    EXPECT_EQ(eng->Find("Keeper"), keeper);
    EXPECT_EQ(eng->ActiveSceneName(), "Second");
    auto* other = eng->Find("Other")->GetComponent<Everything>();
    EXPECT_EQ(other->target->name, "Deep") << "scene references start at a root object's name";

    LogCapture log;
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
    EXPECT_FALSE(op->isDone());
    EXPECT_GT(op->progress(), 0);
    eng->Frame(0.02f);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1);
    EXPECT_NE(eng->Find("InA"), nullptr);
}

}  // namespace
