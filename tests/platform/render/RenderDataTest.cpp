// Cameras and renderers built from template data, and the errors wrong data gives.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/SpriteRenderer.h"

using namespace engine;

namespace {

// Turns JSON templates into live objects and checks the components, the materials they hold and
// the errors that wrong data logs. The path is Resources::FromJson, which yields a template or
// null, then Instantiate, which makes a copy in the fixture's engine. Component types have to be
// registered before a template names them, so the constructor does that first. Named materials are
// shared beyond a single test and are cleared when the fixture goes.
class RenderDataTest : public ::testing::Test {
protected:
    Engine eng;
    RenderDataTest() {
        RegisterEngineTypes();
        RegisterRenderTypes();
    }
    // Otherwise a material such as Monkey48 would carry its _FadeAmount of -0.1 into the next test
    // that asks for that name.
    ~RenderDataTest() override { Material::ClearShared(); }
    // Wraps the text in a template, so root must be a complete JSON object. Returns null when the
    // template is refused, which callers assert on before using the result.
    GameObject* Build(const char* root) {
        auto t =
            Resources::FromJson(Json::parse(std::string(R"({"name": "t", "root": )") + root + "}"), "test");
        return t ? Instantiate(*t) : nullptr;
    }
};

TEST_F(RenderDataTest, RenderersReadEveryField) {
    GameObject* go = Build(R"({"name": "Level", "children": [
        {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "orthographicSize": 9.6, "backgroundColor": "#102030"}]},
        {"name": "Monkey", "components": [{"type": "SpriteRenderer", "sprite": "character", "color": [1, 0.5, 0.5],
            "flipX": true, "sortingOrder": 3, "drawMode": "Sliced", "size": [2, 1],
            "material": {"name": "Monkey48", "floats": {"_FadeAmount": -0.1}}}]},
        {"name": "Line", "components": [{"type": "LineRenderer", "positions": [[0, 0], [1, 2, 0]], "startWidth": 0.2,
            "endWidth": 0.1, "colorGradient": {"colors": [[0, "#FF0000"], [1, "#0000FF"]]}, "useWorldSpace": false,
            "dashLength": 0.3, "gapLength": 0.1, "enabled": false}]},
        {"name": "Fx", "components": [{"type": "ParticleSystem", "burstCount": 5, "startColor": "#FFCC00",
            "simulationSpace": "Local", "stopAction": "Destroy", "sprite": "star", "playOnAwake": false}]}]})");
    ASSERT_NE(go, nullptr);
    // The camera sits on a child, not on the root, and is found by its tag as soon as the template
    // is instantiated, before any frame has run.
    auto* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 9.6f);
    auto* sprite = go->transform()->Find("Monkey")->gameObject()->GetComponent<SpriteRenderer>();
    EXPECT_EQ(sprite->sprite.name(), "character");
    // The name alone only shows that the text was read; Get must also lead to an actual sprite.
    EXPECT_NE(sprite->sprite.Get(), nullptr);
    EXPECT_TRUE(sprite->flipX);
    EXPECT_EQ(sprite->sortingOrder, 3);
    EXPECT_EQ(sprite->drawMode, SpriteDrawMode::Sliced);
    // The data gives the material as an object with a name, so the renderer must hold the very
    // instance that Shared returns, with the floats already written to it.
    EXPECT_EQ(sprite->sharedMaterial, Material::Shared("Monkey48"));
    EXPECT_FLOAT_EQ(sprite->sharedMaterial->GetFloat("_FadeAmount"), -0.1f);
    auto* line = go->transform()->Find("Line")->gameObject()->GetComponent<LineRenderer>();
    // The two points are written differently, one with two numbers and one with three, and both
    // forms have to be accepted.
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->GetPosition(1), Vector3(1, 2, 0));
    EXPECT_FALSE(line->enabled());
    EXPECT_FALSE(line->useWorldSpace);
    // There is no start colour in the data; it comes from the gradient's key at 0, which is red.
    EXPECT_EQ(line->startColor(), Color(1, 0, 0));
    auto* fx = go->transform()->Find("Fx")->gameObject()->GetComponent<ParticleSystem>();
    EXPECT_EQ(fx->burstCount, 5);
    EXPECT_EQ(fx->simulationSpace, ParticleSimulationSpace::Local);
    EXPECT_EQ(fx->stopAction, ParticleStopAction::Destroy);
}

TEST_F(RenderDataTest, UnknownSpritesAndWrongValuesFailTheLoad) {
    struct Case {
        const char* component;
        const char* expected;
    };
    // Most of the expected texts are the offending value or field itself, so that whoever wrote
    // the data can find it. The sprite name that climbs out of its folder must be turned down as
    // not valid, not merely looked up and missed.
    const Case cases[] = {
        {R"({"type": "SpriteRenderer", "sprite": "no_such_sprite"})", "no_such_sprite"},
        {R"({"type": "SpriteRenderer", "sprite": "../settings/project"})", "not valid"},
        {R"({"type": "SpriteRenderer", "drawMode": "Tiled"})", "Tiled"},
        {R"({"type": "LineRenderer", "positions": [[0]]})", "positions"},
        {R"({"type": "ParticleSystem", "stopAction": "Explode"})", "Explode"},
        {R"({"type": "Camera", "size": 5})", "unknown field"},
    };
    for (const Case& c : cases) {
        // Captures one case at a time, so a message from an earlier case cannot satisfy a later
        // check.
        LogCapture log;
        auto t = Resources::FromJson(
            Json::parse(std::string(R"({"name": "t", "root": {"name": "A", "components": [)") + c.component +
                        "]}}"),
            "bad");
        // One bad component refuses the whole template; it is not built with that component left
        // out.
        EXPECT_EQ(t, nullptr) << c.component;
        EXPECT_TRUE(log.Contains(c.expected)) << c.component;
    }
}

// Each copy of a template gets a material of its own where the data makes one without a name, and
// shares the one a name gives.
TEST_F(RenderDataTest, CopiesOfATemplateShareNamedMaterialsOnly) {
    // The first material has no name and the second is only a name, which covers both ways of
    // giving one.
    auto t = Resources::FromJson(Json::parse(R"({"name": "t", "root": {"name": "Pair", "components": [
        {"type": "SpriteRenderer", "material": {"color": "#FF0000", "floats": {"_FadeAmount": 0.5}, "keywords": ["FADE_ON"]}},
        {"type": "LineRenderer", "material": "Monkey48"}]}})"),
                                 "test");
    ASSERT_TRUE(t);
    GameObject* a = Instantiate(*t);
    GameObject* b = Instantiate(*t);
    const std::shared_ptr<Material> own = a->GetComponent<SpriteRenderer>()->sharedMaterial;
    const std::shared_ptr<Material> other = b->GetComponent<SpriteRenderer>()->sharedMaterial;
    // Both pointers are dereferenced in the loop below, so the test has to stop here if either is
    // null.
    ASSERT_TRUE(own && other);
    EXPECT_NE(own, other);
    for (const Material* m : {own.get(), other.get()}) {
        EXPECT_EQ(m->name, "");
        EXPECT_EQ(m->color, Color(1, 0, 0));
        EXPECT_FLOAT_EQ(m->GetFloat(Material::FADE_PROPERTY), 0.5f);
        EXPECT_TRUE(m->IsKeywordEnabled(Material::FADE_KEYWORD));
    }
    // Changes the first copy's material after the second was made. The second shows that copies
    // are separate from each other, and the third, made afterwards, that the template's own values
    // were not touched.
    own->SetFloat(Material::FADE_PROPERTY, 0.9f);
    own->DisableKeyword(Material::FADE_KEYWORD);
    GameObject* c = Instantiate(*t);
    for (GameObject* copy : {b, c}) {
        const Material& m = *copy->GetComponent<SpriteRenderer>()->sharedMaterial;
        EXPECT_FLOAT_EQ(m.GetFloat(Material::FADE_PROPERTY), 0.5f);
        EXPECT_TRUE(m.IsKeywordEnabled(Material::FADE_KEYWORD));
    }
    EXPECT_NE(c->GetComponent<SpriteRenderer>()->sharedMaterial, own);
    // The named material is the opposite case: all three copies, including the late one, point to
    // the one shared instance.
    for (GameObject* copy : {a, b, c})
        EXPECT_EQ(copy->GetComponent<LineRenderer>()->sharedMaterial, Material::Shared("Monkey48"));
}

TEST_F(RenderDataTest, EditorEventsCanPlayAnEffect) {
    GameObject* go =
        Build(R"({"name": "Root", "components": [{"type": "ParticleSystem", "playOnAwake": false}]})");
    ASSERT_NE(go, nullptr);
    // Looks up the type and then the method by name and calls through the result, the way an event
    // that holds only strings has to.
    const TypeInfo* type = TypeRegistry::Get().Find("ParticleSystem");
    ASSERT_NE(type, nullptr);
    const MethodInfo* play = type->FindMethod("Play");
    ASSERT_NE(play, nullptr);
    auto* ps = go->GetComponent<ParticleSystem>();
    // invoke reports failure as text, so an empty result means that the call went through. The
    // braces pass no arguments.
    EXPECT_EQ(play->invoke(*ps, {}), "");
    // playOnAwake is false and no frame has run, so only the invoked Play can have started the
    // effect.
    EXPECT_TRUE(ps->isPlaying());
}

}  // namespace
