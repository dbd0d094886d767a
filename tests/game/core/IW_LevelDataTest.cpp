// Level design asset: the shipped list, the checks that name the bad file and entry, the cache, and
// component fields that name the asset.
#include <gtest/gtest.h>

#include "game/core/IW_LevelData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "support/TempDir.h"

namespace {

// Test component whose one registered field points at the asset, so a scene description can fill
// it by name. The two component tests load through this field instead of calling Load themselves.
class LevelDataHolder : public engine::Behaviour {
public:
    std::shared_ptr<const IW_LevelData> LevelData;
};

class LevelDataTest : public ::testing::Test {
protected:
    // The cache is static and outlives a test, so it is emptied here and again in the destructor.
    // Otherwise a list read by one test could answer for a file that the next test writes under
    // the same name, as the bad asset cases all do.
    LevelDataTest() {
        IW_LevelData::ClearCache();
        engine::RegisterEngineTypes();
        engine::Register<LevelDataHolder>("LevelDataHolder").Field("LevelData", &LevelDataHolder::LevelData);
    }
    ~LevelDataTest() override { IW_LevelData::ClearCache(); }

    // Kept out of the constructor so that each test can write its files first, and so that the
    // test of the shipped list can build its own engine on the source tree's assets.
    void StartEngine() { _engine = std::make_unique<engine::Engine>(engine::EngineConfig{_assets.path()}); }

    testsupport::TempDir _assets;
    // Declared after _assets, so it is destroyed first, while the temporary directory still
    // exists.
    std::unique_ptr<engine::Engine> _engine;
};

TEST_F(LevelDataTest, TheShippedListHasACountdownForEveryLevel) {
    engine::Engine eng(engine::EngineConfig{INKWARD_SOURCE_DIR "/assets"});
    const std::shared_ptr<const IW_LevelData> data = IW_LevelData::Load("leveldata/IW_LevelData");
    ASSERT_TRUE(data);
    ASSERT_EQ(data->allLevelDatas.size(), 250u);
    int previous = 0;
    for (std::size_t i = 0; i < data->allLevelDatas.size(); ++i) {
        // The list has no level numbers of its own: position is the number. Index 9 is level 10,
        // the last that must have 3 seconds, and index 10 is level 11, the first with 4.
        const int level = static_cast<int>(i) + 1;
        const AllLevelData& entry = data->allLevelDatas[i];
        if (level <= 10)
            EXPECT_EQ(entry.timeProtect, 3) << level;
        else if (level <= 30)
            EXPECT_EQ(entry.timeProtect, 4) << level;
        else if (level <= 40)
            EXPECT_EQ(entry.timeProtect, 5) << level;
        else
            // Later levels also get short countdowns, where the line must be placed exactly.
            EXPECT_TRUE(entry.timeProtect >= 3 && entry.timeProtect <= 7) << level;
        // The rising order is required only up to level 40. Starting previous at 0 lets level 1
        // pass.
        if (level <= 40) {
            EXPECT_GE(entry.timeProtect, previous) << "the countdown never drops, level " << level;
        }
        previous = entry.timeProtect;
        // The note after the level number is the designer's ("Level 77 | idea"); the game never reads it.
        const std::string name = "Level " + std::to_string(level);
        // Calling rfind with position 0 tests for a prefix. The separator belongs to the prefix,
        // so a note for "Level 77 | idea" is not accepted at level 7.
        EXPECT_TRUE(entry.decription == name || entry.decription.rfind(name + " | ", 0) == 0) << entry.decription;
    }
    // This compares pointers, not contents: it holds only if the second Load returns the very same
    // object.
    EXPECT_EQ(IW_LevelData::Load("leveldata/IW_LevelData"), data) << "read once";
}

// The label becomes the test name, content is the whole file, and mustMention is a fragment that
// the error text must contain.
struct BadAsset {
    const char* label;
    const char* content;
    const char* mustMention;
};

class BadLevelDataTest : public LevelDataTest, public ::testing::WithParamInterface<BadAsset> {};

TEST_P(BadLevelDataTest, IsRefusedWithAnErrorNamingFileAndEntry) {
    // The file lies under resources/ and ends in .json, while Load is given the name without
    // either.
    _assets.Write("resources/leveldata/bad.json", GetParam().content);
    StartEngine();
    engine::LogCapture log;
    std::string error;
    EXPECT_EQ(IW_LevelData::Load("leveldata/bad", &error), nullptr);
    // Two outputs are checked: the log must name the file at error level, and the returned text
    // must name the fault inside it.
    EXPECT_TRUE(log.Contains("leveldata/bad.json", engine::LogLevel::Error)) << error;
    EXPECT_NE(error.find(GetParam().mustMention), std::string::npos) << error;
}

// Entries are named twice in an error, by index from 0 and by level from 1, as in
// "allLevelDatas[2] (level 3)". The valid entries placed before the bad one show that the position
// reported is the bad entry's own.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadLevelDataTest,
    ::testing::Values(
        BadAsset{"not_json", R"({"allLevelDatas": [)", "not valid JSON"},
        BadAsset{"no_list", R"({"levels": []})", "allLevelDatas"},
        BadAsset{"unknown_member", R"({"allLevelDatas": [], "extra": 1})", "extra"},
        BadAsset{"entry_not_object", R"({"allLevelDatas": [{"timeProtect": 3}, 4]})",
                 "allLevelDatas[1] (level 2)"},
        BadAsset{"time_as_text",
                 R"({"allLevelDatas": [{"timeProtect": 3}, {"timeProtect": 3}, {"timeProtect": "5"}]})",
                 "allLevelDatas[2] (level 3): field 'timeProtect'"},
        BadAsset{"time_fraction", R"({"allLevelDatas": [{"timeProtect": 3.5}]})", "timeProtect"},
        BadAsset{"time_negative", R"({"allLevelDatas": [{"timeProtect": -1}]})", "timeProtect"},
        BadAsset{"time_missing", R"({"allLevelDatas": [{"isLeft": true}]})", "'timeProtect' is missing"},
        BadAsset{"flag_wrong", R"({"allLevelDatas": [{"timeProtect": 3, "isRight": 0}]})", "isRight"},
        BadAsset{"unknown_field", R"({"allLevelDatas": [{"timeProtect": 3, "description": ""}]})",
                 "description"}),
    [](const ::testing::TestParamInfo<BadAsset>& info) { return std::string(info.param.label); });

TEST_F(LevelDataTest, AMissingFileIsAnError) {
    StartEngine();
    engine::LogCapture log;
    EXPECT_EQ(IW_LevelData::Load("leveldata/none"), nullptr);
    EXPECT_TRUE(log.Contains("leveldata/none", engine::LogLevel::Error));
    // Only the result is checked for a name that climbs out with "..", since the log already holds
    // an error from the call before.
    EXPECT_EQ(IW_LevelData::Load("../leveldata/none"), nullptr);
}

TEST_F(LevelDataTest, AComponentFieldNamesTheAsset) {
    // The second entry gives only timeProtect, so the comparison at the end also fixes the
    // defaults: both flags false and an empty decription.
    _assets.Write(
        "resources/leveldata/Small.json",
        R"({"allLevelDatas": [{"timeProtect": 3, "isLeft": true, "isRight": false, "decription": "first"},
                                        {"timeProtect": 9}]})");
    StartEngine();
    const engine::Json holder = {
        {"root",
         {{"name", "Session"},
          {"components", {{{"type", "LevelDataHolder"}, {"LevelData", {{"asset", "leveldata/Small"}}}}}}}}};
    const auto templ = engine::Resources::FromJson(holder, "session.json");
    ASSERT_TRUE(templ);
    engine::GameObject* session = engine::Instantiate(*templ);
    const std::shared_ptr<const IW_LevelData>& data = session->GetComponent<LevelDataHolder>()->LevelData;
    ASSERT_TRUE(data);
    EXPECT_EQ(data, IW_LevelData::Load("leveldata/Small")) << "the field shares the cached asset";
    EXPECT_EQ(data->allLevelDatas,
              (std::vector<AllLevelData>{{3, true, false, "first"}, {9, false, false, ""}}));
}

TEST_F(LevelDataTest, AFieldNamingABadAssetFailsTheLoad) {
    StartEngine();
    engine::LogCapture log;
    const engine::Json holder = {
        {"root",
         {{"name", "Session"},
          {"components", {{{"type", "LevelDataHolder"}, {"LevelData", {{"asset", "leveldata/gone"}}}}}}}}};
    // A field whose asset cannot be loaded fails the whole template instead of leaving a null
    // pointer in the component. The log has to name both the field and the asset.
    EXPECT_EQ(engine::Resources::FromJson(holder, "session.json"), nullptr);
    EXPECT_TRUE(log.Contains("LevelData", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("leveldata/gone", engine::LogLevel::Error));
}

}  // namespace
