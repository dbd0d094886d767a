// Sprite files: what a good file gives, the errors a bad one reports, and every shipped sprite.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRef.h"
#include "platform/render/Tessellator.h"
#include "platform/render/VectorSprite.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// Follows a sprite from JSON text to the triangles that draw it. Parsing is checked through the
// values it yields and the error text it leaves when it returns null. The tessellator is checked
// by comparing the area of its triangles with areas worked out by hand or from the outline. The
// library tests cover lookup by name, caching and refusal of bad names, and the last test loads
// the real asset files.
std::unique_ptr<VectorSprite> Parse(const std::string& text, std::string& error) {
    return VectorSprite::Parse(Json::parse(text), "test.json", error);
}

// Sums the absolute area of the triangles, so winding does not matter and overlapping triangles
// count twice. Edges that have collapsed to no width add nothing.
float MeshArea(const Mesh& m) {
    float area = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vector2 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                      c = m.vertices[m.indices[i + 2]].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
    }
    return area;
}

TEST(VectorSpriteTest, ReadsSizePivotBorderAndShapes) {
    std::string error;
    auto s = Parse(R"({"size": [2, 1], "pivot": [0.5, 0], "border": [0.1, 0.2, 0.3, 0.4], "shapes": [
        {"type": "circle", "radius": 0.4, "fill": "#FF0000", "outline": "#000000"},
        {"type": "polyline", "points": [[-1, 0], [1, 0]], "width": 0.1}]})",
                   error);
    ASSERT_NE(s, nullptr) << error;
    EXPECT_EQ(s->size(), Vector2(2, 1));
    EXPECT_EQ(s->pivot(), Vector2(0.5f, 0));
    // The offset from the picture's centre in units: (0.5 - 0.5) * 2 = 0 across and (0 - 0.5) * 1
    // = -0.5 up.
    EXPECT_EQ(s->pivotOffset(), Vector2(0, -0.5f));
    // The border's fourth number is the top one.
    EXPECT_FLOAT_EQ(s->border().top, 0.4f);
    EXPECT_FALSE(s->mesh().Empty());
    // The polyline's round caps reach half its width past its ends.
    EXPECT_NEAR(s->bounds().x, -1.05f, 1e-3f);
    // The bounds follow the drawn shapes, not the declared size of 2: the line is 2 long and has a
    // cap of 0.05 at either end.
    EXPECT_NEAR(s->bounds().width, 2.1f, 1e-3f);
}

TEST(VectorSpriteTest, ReportsWhatIsWrongWithAShape) {
    struct Case {
        const char* shapes;
        const char* expected;
    };
    // The messages are matched by fragment, so wording around them may change. The gradient case
    // has an outline, which would be enough for a plain shape, but a gradient still requires a
    // fill.
    const Case cases[] = {
        {R"([{"type": "hexagon", "fill": "#FFFFFF"}])", "unknown shape type"},
        {R"([{"type": "circle", "fill": "#FFFFFF"}])", "'radius' is required"},
        {R"([{"type": "circle", "radius": -1, "fill": "#FFFFFF"}])", "greater than 0"},
        {R"([{"type": "circle", "radius": 1}])", "needs a \"fill\" or an \"outline\""},
        {R"([{"type": "circle", "radius": 1, "fill": "red"}])", "colour"},
        {R"([{"type": "circle", "radius": 1, "fill": "#FFFFFF", "colour": "#000000"}])",
         "unknown key 'colour'"},
        {R"([{"type": "polygon", "points": [[0, 0], [1, 1]], "fill": "#FFFFFF"}])", "at least 3"},
        {R"([{"type": "polygon", "points": [[0, 0], [1, 1], [2, 2]], "fill": "#FFFFFF"}])", "no area"},
        {R"([{"type": "polyline", "points": [[0, 0], [1, 1]]}])", "'width' is required"},
        {R"([{"type": "rect", "size": [1, 1], "gradient": "#000000", "outline": "#000000"}])",
         "needs a \"fill\""},
        {R"([])", "non-empty"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto s = Parse(std::string(R"({"size": [1, 1], "shapes": )") + c.shapes + "}", error);
        EXPECT_EQ(s, nullptr) << c.shapes;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.shapes << " gave: " << error;
        // Errors must name the file, since a message about a shape alone would not say which
        // sprite to mend.
        EXPECT_NE(error.find("test.json"), std::string::npos) << error;
    }
    std::string error;
    // Unknown keys are refused at the top level of the file too, not just inside a shape.
    EXPECT_EQ(
        Parse(R"({"size": [1, 1], "shapes": [{"type": "circle", "radius": 1, "fill": "#FFF"}], "scale": 2})",
              error),
        nullptr);
    EXPECT_NE(error.find("unknown key"), std::string::npos);
}

TEST(VectorSpriteTest, FillsCoverExactlyThePolygonWhateverItsShapeOrWinding) {
    // A square in both windings, then an L of area 3 and a U of area 7. The last two are concave,
    // so a simple fan from one corner could spill outside the outline.
    const std::vector<std::vector<Vector2>> polygons = {
        {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
        {{0, 0}, {0, 1}, {1, 1}, {1, 0}},
        {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}},
        {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}},
    };
    for (const auto& p : polygons) {
        Mesh m;
        Tessellator::Fill(m, p, Color::white(), false);
        // SignedArea changes sign with the winding, hence the absolute value. Overlaps or spills
        // would make the mesh area too large, and holes too small.
        EXPECT_NEAR(MeshArea(m), std::fabs(Tessellator::SignedArea(p)), 1e-4f) << p.size() << " points";
    }
}

TEST(VectorSpriteTest, StrokeCoversItsLengthTimesWidthPlusTheCaps) {
    // The 0.5 is half the width: the body is 10 x 1, and the two half discs of radius 0.5 add
    // about 0.785.
    const std::vector<Tessellator::StrokePoint> pts = {{{0, 0}, 0.5f, Color::white()},
                                                       {{10, 0}, 0.5f, Color::white()}};
    Mesh m;
    Tessellator::Stroke(m, pts, false, 0.05f);
    // Solid area (fringes are degenerate before the painter widens them): body plus two half discs.
    EXPECT_NEAR(MeshArea(m), 10.0f + Mathf::PI * 0.25f, 0.02f);
}

TEST(VectorSpriteTest, LibraryLoadsByNameOnceAndRejectsNamesThatLeaveTheFolder) {
    testsupport::TempDir dir;
    dir.Write("sprites/ok.json", R"({"shapes": [{"type": "circle", "radius": 0.5, "fill": "#FFFFFF"}]})");
    dir.Write("sprites/sub/inner.json",
              R"({"shapes": [{"type": "circle", "radius": 0.5, "fill": "#FFFFFF"}]})");
    // A valid sprite just outside the sprites folder, so a null result for "../secret" must come
    // from its name and not from its content.
    dir.Write("secret.json", R"({"shapes": [{"type": "circle", "radius": 0.5, "fill": "#FFFFFF"}]})");
    dir.Write("sprites/broken.json", "{ not json");
    EngineConfig config;
    config.assetsDir = dir.path();
    Engine eng(config);
    const VectorSprite* ok = SpriteLibrary::Get("ok");
    ASSERT_NE(ok, nullptr);
    // The same pointer comes back, so the second request is served from the cache.
    EXPECT_EQ(SpriteLibrary::Get("ok"), ok);
    EXPECT_NE(SpriteLibrary::Get("sub/inner"), nullptr);
    LogCapture log;
    // Covers a step to the parent, an absolute path, a doubled slash, a space and a trailing
    // slash. The "sub/inner" lookup above shows that a single slash between names is allowed.
    for (const char* bad : {"../secret", "/etc/passwd", "sub//inner", "a b", "", "sub/"}) {
        EXPECT_FALSE(SpriteLibrary::IsValidName(bad)) << bad;
        EXPECT_EQ(SpriteLibrary::Get(bad), nullptr) << bad;
    }
    EXPECT_EQ(SpriteLibrary::Get("broken"), nullptr);
    // Asked for twice on purpose: the failure is remembered, so the log must hold a single report
    // for this name, as counted below.
    EXPECT_EQ(SpriteLibrary::Get("broken"), nullptr);
    EXPECT_EQ(SpriteLibrary::Get("missing"), nullptr);
    EXPECT_TRUE(log.Contains("not valid JSON"));
    EXPECT_TRUE(log.Contains("sprite file not found"));
    int brokenReports = 0;
    for (const auto& line : log.Lines())
        brokenReports += line.text.find("'broken'") != std::string::npos ? 1 : 0;
    EXPECT_EQ(brokenReports, 1);

    SpriteRef ref("ok");
    EXPECT_EQ(ref.Get(), ok);
    SpriteLibrary::Clear();
    // Clear empties the cache, yet the reference must still find its sprite by name. The check
    // does not compare with ok, since that address belongs to the earlier load.
    EXPECT_NE(ref.Get(), nullptr);
    EXPECT_EQ(SpriteRef().Get(), nullptr);
}

TEST(VectorSpriteTest, EveryShippedSpriteLoads) {
    const std::string folder = std::string(INKWARD_SOURCE_DIR) + "/assets/sprites";
    int count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        // Other files may sit among the sprites and are not counted.
        if (entry.path().extension() != ".json") continue;
        std::string error;
        auto s = VectorSprite::LoadFile(entry.path().string(), error);
        // A failure here does not stop the loop, so one run reports every broken sprite.
        EXPECT_NE(s, nullptr) << error;
        if (s) {
            EXPECT_FALSE(s->mesh().Empty()) << entry.path();
        }
        ++count;
    }
    // A wrong or nearly empty folder would otherwise let the loop pass with little or nothing
    // checked.
    EXPECT_GE(count, 40);
}

}  // namespace
