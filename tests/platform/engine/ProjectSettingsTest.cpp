// The project settings file: a good file replaces the settings; a file that cannot be read, or any
// value the frame loop or physics cannot run with, is refused whole and the settings stay as they were.
#include <gtest/gtest.h>

#include "platform/engine/ProjectSettings.h"
#include "tests/support/TempDir.h"

using engine::ProjectSettings;

namespace {

TEST(ProjectSettingsTest, AGoodFileReplacesTheSettings) {
    testsupport::TempDir dir;
    dir.Write("project.json", R"({"tags": ["Saw"], "layers": ["Default", "", "", "", "", "", "", "", "Line"],
        "ignoreCollisions": [["Line", "Line"]], "fixedTimestep": 0.01, "maxFixedStepsPerFrame": 8,
        "gravity": [0, -20]})");
    ProjectSettings s;
    s.ResetToDefaults();
    ASSERT_TRUE(s.Load(dir.File("project.json")));
    EXPECT_TRUE(s.HasTag("Saw"));
    EXPECT_EQ(s.NameToLayer("Line"), 8);
    EXPECT_FALSE(s.LayersCollide(8, 8));
    EXPECT_TRUE(s.LayersCollide(0, 8));
    EXPECT_FLOAT_EQ(s.fixedTimestep, 0.01f);
    EXPECT_EQ(s.maxFixedStepsPerFrame, 8);
    EXPECT_FLOAT_EQ(s.gravity.y, -20.0f);
}

TEST(ProjectSettingsTest, ABadFileIsRefusedWholeAndTheSettingsStay) {
    const char* bad[] = {
        "not json",
        "[1, 2]",
        R"({"fixedTimestep": 0})",
        R"({"fixedTimestep": -0.02})",
        R"({"fixedTimestep": 1e39})",
        R"({"fixedTimestep": "fast"})",
        R"({"maxFixedStepsPerFrame": 0})",
        R"({"gravity": [0, -1e39]})",
        R"({"gravity": [0]})",
        R"({"ignoreCollisions": [["Default", "Nowhere"]]})",
        R"({"tags": ["Saw"], "fixedTimestep": 0})",
    };
    testsupport::TempDir dir;
    for (const char* text : bad) {
        dir.Write("project.json", text);
        ProjectSettings s;
        s.ResetToDefaults();
        s.fixedTimestep = 0.04f;
        EXPECT_FALSE(s.Load(dir.File("project.json"))) << text;
        EXPECT_FLOAT_EQ(s.fixedTimestep, 0.04f) << text;
        EXPECT_FALSE(s.HasTag("Saw")) << text;
        EXPECT_FLOAT_EQ(s.gravity.y, -9.81f) << text;
    }
    ProjectSettings s;
    EXPECT_FALSE(s.Load(dir.File("missing.json")));
}

}  // namespace
