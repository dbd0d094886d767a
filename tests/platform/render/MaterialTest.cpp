// Material properties, keywords, the fade convention, copies and materials named in data.
#include <gtest/gtest.h>

#include "platform/render/Material.h"

using namespace engine;

namespace {

// Exercises Material without an engine. Property names map to ids, values can be set and read by
// either, and FadeFactor combines one float with one keyword. Reading from data hands out one
// shared material per name and a separate one when no name is given; the shared ones outlast a
// test, so the test that reads them clears them before and after.
TEST(MaterialTest, PropertyIdsAreStablePerName) {
    const int fade = Material::PropertyToID("_FadeAmount");
    EXPECT_EQ(Material::PropertyToID("_FadeAmount"), fade);
    EXPECT_NE(Material::PropertyToID("_Other"), fade);
    EXPECT_EQ(Material::IDToName(fade), "_FadeAmount");
}

TEST(MaterialTest, FloatsColoursAndKeywords) {
    Material m;
    const int id = Material::PropertyToID("_Speed");
    // GetFloat gives 0 for a property that was never set, so only HasFloat can tell unset from a
    // stored 0. Unset colours read as white.
    EXPECT_FALSE(m.HasFloat(id));
    EXPECT_EQ(m.GetFloat(id), 0.0f);
    m.SetFloat(id, 2.5f);
    m.SetFloat("_Speed", 3.0f);
    EXPECT_EQ(m.GetFloat(id), 3.0f);
    m.SetColor("_Tint", Color(0.5f, 0.25f, 1));
    EXPECT_EQ(m.GetColor("_Tint"), Color(0.5f, 0.25f, 1));
    EXPECT_EQ(m.GetColor("_Unset"), Color::white());
    m.EnableKeyword("GLOW");
    // Enabling twice and disabling once must leave the keyword off: keywords are present or
    // absent, not counted.
    m.EnableKeyword("GLOW");
    EXPECT_TRUE(m.IsKeywordEnabled("GLOW"));
    m.DisableKeyword("GLOW");
    EXPECT_FALSE(m.IsKeywordEnabled("GLOW"));
}

TEST(MaterialTest, FadeFactorFollowsKeywordAndAmount) {
    Material m;
    // The amount has no effect until the keyword is on. After that the factor is 1 minus the
    // amount, held within 0 to 1: 0.75 gives 0.25, -0.1 gives 1 and 3 gives 0.
    m.SetFloat(Material::FADE_PROPERTY, 0.75f);
    EXPECT_FLOAT_EQ(m.FadeFactor(), 1.0f);
    m.EnableKeyword(Material::FADE_KEYWORD);
    EXPECT_FLOAT_EQ(m.FadeFactor(), 0.25f);
    m.SetFloat(Material::FADE_PROPERTY, -0.1f);
    EXPECT_FLOAT_EQ(m.FadeFactor(), 1.0f);
    m.SetFloat(Material::FADE_PROPERTY, 3.0f);
    EXPECT_FLOAT_EQ(m.FadeFactor(), 0.0f);
}

TEST(MaterialTest, CloneIsIndependent) {
    Material m("base");
    m.SetFloat("_A", 1);
    auto copy = m.Clone();
    copy->SetFloat("_A", 2);
    copy->EnableKeyword("K");
    EXPECT_EQ(m.GetFloat("_A"), 1.0f);
    EXPECT_FALSE(m.IsKeywordEnabled("K"));
    EXPECT_EQ(copy->name, "base (Instance)");
}

TEST(MaterialTest, DataNamesShareOneMaterialAndObjectsSetItsValues) {
    Material::ClearShared();
    LoadContext ctx;
    std::shared_ptr<Material> a, b, c;
    ASSERT_TRUE(FieldCodec<std::shared_ptr<Material>>::Read(Json("Monkey"), a, ctx));
    ASSERT_TRUE(FieldCodec<std::shared_ptr<Material>>::Read(
        Json::parse(R"({"name": "Monkey", "floats": {"_FadeAmount": -0.1}, "keywords": ["FADE_ON"]})"), b,
        ctx));
    // The second read finds the material by its name and writes the floats and keywords into it,
    // so the values are visible through the pointer read first.
    EXPECT_EQ(a, b);
    EXPECT_FLOAT_EQ(a->GetFloat("_FadeAmount"), -0.1f);
    EXPECT_TRUE(a->IsKeywordEnabled("FADE_ON"));
    ASSERT_TRUE(FieldCodec<std::shared_ptr<Material>>::Read(Json::parse(R"({"color": "#FF0000"})"), c, ctx));
    EXPECT_NE(c, a);
    EXPECT_EQ(c->color, Color(1, 0, 0));
    EXPECT_TRUE(ctx.errors.empty());

    for (const char* bad :
         {R"(3)", R"("")", R"({"floats": {"_A": "x"}})", R"({"keyword": ["A"]})", R"({"keywords": "A"})"}) {
        // A fresh context for each input, so that an error left by one cannot pass for the error
        // of the next. The inputs are a number, an empty name, text for a float, a misspelt key
        // and a bare string where a list belongs.
        LoadContext bctx;
        std::shared_ptr<Material> out;
        EXPECT_FALSE(FieldCodec<std::shared_ptr<Material>>::Read(Json::parse(bad), out, bctx)) << bad;
        EXPECT_FALSE(bctx.errors.empty()) << bad;
    }
    Material::ClearShared();
}

}  // namespace
