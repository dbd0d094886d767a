// The monkey's material fade: visible when created, faded once by an arrow.
#include <memory>

#include "game/levelobjects/common/CreatureScene.h"
#include "game/levelobjects/creatures/Monkey48.h"

namespace creaturestest {
namespace {

class Monkey48Test : public CreatureScene {
protected:
    // The material member is set up before this body runs, so the old values are in place before a
    // test creates its monkey. The 0.75 also marks a material that no monkey has touched.
    Monkey48Test() {
        // Left over from an earlier play of the level.
        material->SetFloat(Material::FADE_PROPERTY, 0.75f);
        material->EnableKeyword(Material::FADE_KEYWORD);
    }
    ~Monkey48Test() override { Material::ClearShared(); }

    // Built from data, as in a level template, so the material is in place when it is created.
    Monkey48* MakeMonkey(bool withMaterial = true) {
        // The optional field is spliced into the component's JSON; without it the monkey loads
        // with no material at all.
        std::string field = withMaterial ? R"(, "m_monkey48": "monkey48")" : "";
        auto templ = Resources::FromJson(Json::parse(R"({"name": "m", "root": {"name": "monkey",
            "components": [{"type": "BoxCollider2D"}, {"type": "Monkey48")" +
                                                     field + "}]}}"),
                                         "monkey");
        if (!templ) return nullptr;
        return Instantiate(*templ)->GetComponent<Monkey48>();
    }
    float Fade() const { return material->GetFloat(Material::FADE_PROPERTY); }
    bool FadeOn() const { return material->IsKeywordEnabled(Material::FADE_KEYWORD); }

    // The same name as in the template's m_monkey48 field, so the test reads and writes the very
    // material the monkey fades.
    std::shared_ptr<Material> material = Material::Shared("monkey48");
};

TEST_F(Monkey48Test, IsFullyVisibleWhenCreated) {
    ASSERT_TRUE(MakeMonkey());
    EXPECT_FLOAT_EQ(Fade(), Monkey48::VISIBLE_FADE);
    EXPECT_FLOAT_EQ(material->FadeFactor(), 1.0f);
}

TEST_F(Monkey48Test, AnArrowFadesItOutOnceASecondArrowChangesNothing) {
    Monkey48* monkey = MakeMonkey();
    ASSERT_TRUE(monkey);
    // Turned off by hand, so finding the keyword on afterwards proves that the arrow enabled it.
    material->DisableKeyword(Material::FADE_KEYWORD);
    Projectile("arrow", {-2, 0}, {10, 0}, "Arrow48");
    Frames(15);
    // The hit is confirmed first; the next frames then only have to let the fade run out.
    ASSERT_FALSE(monkey->canFaded);
    EXPECT_TRUE(FadeOn());
    Frames(15);  // the 0.25 s fade is over
    EXPECT_FLOAT_EQ(Fade(), Monkey48::FADED);
    EXPECT_NEAR(material->FadeFactor(), 0.25f, 1e-6f);

    // The material is put into a state that a fade would not leave: keyword off and value 0.1. If
    // the second arrow started another fade, both would change.
    material->DisableKeyword(Material::FADE_KEYWORD);
    material->SetFloat(Material::FADE_PROPERTY, 0.1f);
    Projectile("arrow-2", {2, 0}, {-10, 0}, "Arrow48");
    Frames(30);
    EXPECT_FALSE(FadeOn());
    EXPECT_FLOAT_EQ(Fade(), 0.1f);
}

TEST_F(Monkey48Test, OnlyArrowsFadeIt) {
    Monkey48* monkey = MakeMonkey();
    ASSERT_TRUE(monkey);
    material->DisableKeyword(Material::FADE_KEYWORD);
    Projectile("stone", {-2, 0}, {10, 0});
    Frames(30);
    EXPECT_TRUE(monkey->canFaded);
    EXPECT_FALSE(FadeOn());
    EXPECT_FLOAT_EQ(Fade(), Monkey48::VISIBLE_FADE);
}

TEST_F(Monkey48Test, WithoutAMaterialAnArrowStillUsesUpTheFade) {
    Monkey48* monkey = MakeMonkey(false);
    ASSERT_TRUE(monkey);
    Projectile("arrow", {-2, 0}, {10, 0}, "Arrow48");
    Frames(30);
    EXPECT_FALSE(monkey->canFaded);
    EXPECT_FLOAT_EQ(Fade(), 0.75f);
}

}  // namespace
}  // namespace creaturestest
