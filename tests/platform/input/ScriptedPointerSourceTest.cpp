// Pointer timelines: per-frame flags from timed and numbered events, world-space conversion, the
// drawing finger built from world points, the --draw text and the errors of bad script files.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/Log.h"
#include "platform/input/ScriptedPointerSource.h"
#include "support/TempDir.h"

namespace engine {
namespace {

constexpr float DT = 1.0f / 60;

// The three flags as one value, so that a single comparison covers a frame and a failure shows up
// once per frame.
struct FrameFlags {
    bool pressed, released, held;
    bool operator==(const FrameFlags&) const = default;
};

// Each frame gets a fresh PointerState, so whatever persists between entries, such as held or the
// position, was written by the source and not left over from the last call. For a source not
// sampled before, out[f] is frame f.
std::vector<PointerState> RunFrames(ScriptedPointerSource& source, int frames) {
    std::vector<PointerState> out;
    for (int i = 0; i < frames; ++i) {
        PointerState s;
        source.Sample(s, DT);
        out.push_back(s);
    }
    return out;
}

// The text itself must be valid JSON, since nlohmann's parse throws otherwise. A script that
// parses but is rejected fails the test with the loader's own reason.
std::unique_ptr<ScriptedPointerSource> Load(const std::string& json) {
    std::string error;
    auto source = ScriptedPointerSource::FromJson(nlohmann::json::parse(json), "test.json", error);
    EXPECT_TRUE(source) << error;
    return source;
}

// Checks every frame against a short list of changes. The list must be in ascending frame order,
// because the cursor moves on only when its entry's frame comes up. With changes at 3 (pressed,
// held) and 9 (released), frames 0 to 2 expect nothing, 4 to 8 expect held alone, and frames from
// 10 on expect nothing again.
void ExpectFlags(const std::vector<PointerState>& states,
                 const std::vector<std::pair<int, FrameFlags>>& changes) {
    // Frames not listed repeat the held state of the frame before, with no press and no release.
    FrameFlags expected{false, false, false};
    size_t next = 0;
    for (size_t f = 0; f < states.size(); ++f) {
        // Only the two pulses are cleared; held carries over from the previous frame until a
        // listed change replaces it.
        expected.pressed = expected.released = false;
        if (next < changes.size() && changes[next].first == static_cast<int>(f))
            expected = changes[next++].second;
        const PointerState& s = states[f];
        EXPECT_EQ((FrameFlags{s.pressedThisFrame, s.releasedThisFrame, s.held}), expected) << "frame " << f;
    }
}

TEST(ScriptedPointerSourceTest, TimedEventsProduceExactlyTheExpectedFlagsPerFrame) {
    // Frame f samples at f/60 s. 0.05 s is frame 3 exactly; a down at 0.21 and an up at 0.215 both
    // fall between frames 12 and 13 and show up together in frame 13.
    auto source = Load(R"({"events": [
        {"t": 0.05, "type": "down", "x": 100, "y": 200},
        {"t": 0.1, "type": "move", "x": 150, "y": 250},
        {"t": 0.15, "type": "up"},
        {"t": 0.21, "type": "down", "x": 10, "y": 10},
        {"t": 0.215, "type": "up", "x": 20, "y": 20}]})");
    // The last event, at 0.215 s, is 12.9 frames in and so shows up in frame 13; sixteen samples
    // cover frames 0 to 15 and leave two quiet ones to check after it.
    auto states = RunFrames(*source, 16);
    ExpectFlags(states, {{3, {true, false, true}}, {9, {false, true, false}}, {13, {true, true, false}}});
    EXPECT_EQ(states[3].position, Vector2(100, 200));
    // The move at 0.1 s is 0.1 * 60 = frame 6, and the up at 0.15 s is frame 9.
    EXPECT_EQ(states[6].position, Vector2(150, 250));
    EXPECT_EQ(states[9].position, Vector2(150, 250)) << "an up without a position stays where it is";
    EXPECT_EQ(states[13].position, Vector2(20, 20));
    // The touch count follows the press: frame 4 lies between the down at 3 and the up at 9, frame
    // 10 after both.
    EXPECT_EQ(states[4].touchCount, 1);
    EXPECT_EQ(states[10].touchCount, 0);
    EXPECT_TRUE(source->finished());
}

TEST(ScriptedPointerSourceTest, HalfASecondLandsOnFrameThirtyAt60Fps) {
    // Events with equal times are accepted and applied in list order, here down before up. Thirty
    // added float steps of 1/60 need not give exactly 0.5, so this also pins that rounding does
    // not push the events into frame 31.
    auto source =
        Load(R"({"events": [{"t": 0.5, "type": "down", "x": 1, "y": 1}, {"t": 0.5, "type": "up"}]})");
    auto states = RunFrames(*source, 32);
    ExpectFlags(states, {{30, {true, true, false}}});
}

TEST(ScriptedPointerSourceTest, FrameNumberedEventsCountFromTheFirstSample) {
    auto source = Load(R"({"events": [
        {"frame": 0, "type": "down", "x": 5, "y": 6},
        {"frame": 2, "type": "move", "x": 7, "y": 8},
        {"frame": 4, "type": "up"}]})");
    // The first Sample call is frame 0, so a down numbered 0 is visible at once and nothing has to
    // be sampled beforehand.
    auto states = RunFrames(*source, 6);
    ExpectFlags(states, {{0, {true, false, true}}, {4, {false, true, false}}});
    EXPECT_EQ(states[2].position, Vector2(7, 8));
}

TEST(ScriptedPointerSourceTest, FrameNumbersIgnoreFrameLength) {
    auto source = Load(R"({"events": [{"frame": 3, "type": "down", "x": 0, "y": 0}]})");
    // Three samples of 0.5 s let 1.5 s go by without a press. The fourth call is frame 3 and
    // presses although it adds only a millisecond, so numbered events depend on the count of calls
    // and not on elapsed time.
    for (int f = 0; f < 3; ++f) {
        PointerState s;
        source->Sample(s, 0.5f);
        EXPECT_FALSE(s.pressedThisFrame) << f;
    }
    PointerState s;
    source->Sample(s, 0.001f);
    EXPECT_TRUE(s.pressedThisFrame);
}

// A stand-alone camera for the tests: 100 pixels per world unit, with the world origin at pixel
// (540, 960). World (1, -2) becomes (1 * 100 + 540, -2 * 100 + 960) = (640, 760).
Vector2 TestWorldToScreen(Vector2 p) {
    return {p.x * 100 + 540, p.y * 100 + 960};
}

TEST(ScriptedPointerSourceTest, WorldSpaceEventsGoThroughTheConverter) {
    auto source = Load(R"({"space": "world", "events": [
        {"frame": 0, "type": "down", "x": 1, "y": -2}, {"frame": 1, "type": "up", "x": -0.5, "y": 0.25}]})");
    // Set before the first sample, since the down in frame 0 already needs converting.
    source->SetWorldToScreen(TestWorldToScreen);
    auto states = RunFrames(*source, 2);
    EXPECT_EQ(states[0].position, Vector2(640, 760));
    // The up carries its own world point, which is converted as well: -0.5 * 100 + 540 = 490 and
    // 0.25 * 100 + 960 = 985.
    EXPECT_EQ(states[1].position, Vector2(490, 985));
}

TEST(ScriptedPointerSourceTest, WorldSpaceWithoutConverterIsReportedOnce) {
    // Has to exist before the frames run, so that it catches what sampling logs.
    LogCapture log;
    auto source = Load(R"({"space": "world", "events": [
        {"frame": 0, "type": "down", "x": 1, "y": 2}, {"frame": 1, "type": "move", "x": 3, "y": 4}]})");
    auto states = RunFrames(*source, 2);
    // Two events need the converter but only one error is logged, so a long script does not flood
    // the log. The coordinates then pass through unconverted, as the (3, 4) below shows.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("world-to-screen", LogLevel::Error));
    EXPECT_EQ(states[1].position, Vector2(3, 4));
}

TEST(ScriptedPointerSourceTest, DrawingFingerVisitsEveryPointInSmallSteps) {
    // The last point is given twice. Its segment has no length and costs no frame: 0.2 / 0.05 = 4
    // moves and 0.1 / 0.05 = 2 moves fill frames 1 to 6, so the up falls in frame 7 and not in 8.
    const std::vector<Vector2> points{{0, 0}, {0.2f, 0}, {0.2f, 0.1f}, {0.2f, 0.1f}};
    auto source = ScriptedPointerSource::FromWorldPoints(points, 0.05f);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->space(), PointerSpace::World);
    source->SetWorldToScreen(TestWorldToScreen);
    auto states = RunFrames(*source, 9);

    // Down on the first point, four steps along x, two along y, up one frame after the last point.
    ExpectFlags(states, {{0, {true, false, true}}, {7, {false, true, false}}});
    const std::vector<Vector2> expectedWorld{{0, 0},    {0.05f, 0},    {0.1f, 0},    {0.15f, 0},
                                             {0.2f, 0}, {0.2f, 0.05f}, {0.2f, 0.1f}, {0.2f, 0.1f}};
    for (size_t f = 0; f < expectedWorld.size(); ++f) {
        Vector2 want = TestWorldToScreen(expectedWorld[f]);
        // A tolerance is needed because the points in between are interpolated in float and any
        // error is then multiplied by 100.
        EXPECT_NEAR(states[f].position.x, want.x, 1e-3) << "frame " << f;
        EXPECT_NEAR(states[f].position.y, want.y, 1e-3) << "frame " << f;
    }
    EXPECT_TRUE(source->finished());
}

TEST(ScriptedPointerSourceTest, DrawingFingerSplitsLongSegmentsEvenly) {
    // The step is an upper bound, not a fixed stride. One unit does not divide by 0.3, so the
    // segment is cut into equal shorter moves instead of three full ones and a remainder.
    auto source = ScriptedPointerSource::FromWorldPoints({{0, 0}, {1, 0}}, 0.3f);
    const auto& events = source->events();
    // ceil(1 / 0.3) = 4 moves of 0.25 each.
    ASSERT_EQ(events.size(), 6u);
    // Event 0 is the down, so the index k is also the number of the move. With four moves in
    // frames 1 to 4, the up is event 5 in frame 5, which makes six events in all.
    for (int k = 1; k <= 4; ++k)
        EXPECT_NEAR(events[static_cast<size_t>(k)].position->x, 0.25f * static_cast<float>(k), 1e-5);
    EXPECT_EQ(events.back().type, PointerEvent::Type::Up);
    EXPECT_EQ(events.back().frame, 5);
}

TEST(ScriptedPointerSourceTest, AVeryLongLineIsDrawnWithinTheFrameLimit) {
    // The path is about 2828 + 2000 + 2828 = 7657 units long, so the default step has to give way
    // to the frame limit.
    const std::vector<Vector2> points{{-1000, -1000}, {1000, 1000}, {-1000, 1000}, {1000, -1000}};
    auto source = ScriptedPointerSource::FromWorldPoints(points);
    const auto& events = source->events();
    // The last event's frame is the length of the whole drawing, so bounding it from both sides
    // shows that the steps were stretched just enough and not far beyond what the limit asks for.
    EXPECT_LE(events.back().frame, ScriptedPointerSource::MAX_DRAW_FRAMES);
    EXPECT_GT(events.back().frame, ScriptedPointerSource::MAX_DRAW_FRAMES - 10) << "the budget is used";
    // Counts the given points met in order. The comparison is exact, so each corner must be
    // emitted as it was given and not as a rounded interpolation that only comes near it.
    size_t visited = 0;
    for (const PointerEvent& e : events)
        if (visited < points.size() && e.position == points[visited]) ++visited;
    EXPECT_EQ(visited, points.size()) << "every given point is still visited";
}

TEST(ScriptedPointerSourceTest, DrawingASinglePointIsATap) {
    auto source = ScriptedPointerSource::FromWorldPoints({{1, 1}});
    source->SetWorldToScreen(TestWorldToScreen);
    // With no segment there are no moves: down in frame 0, up in frame 1, and frame 2 shows that
    // nothing follows.
    auto states = RunFrames(*source, 3);
    ExpectFlags(states, {{0, {true, false, true}}, {1, {false, true, false}}});
}

TEST(ScriptedPointerSourceTest, ParsesDrawPoints) {
    std::string error;
    // Mixes the accepted forms: blanks at both ends, a space and a tab as separators, a minus and
    // a plus sign, a fraction and an exponent, where 4e-1 is 0.4.
    auto points = ScriptedPointerSource::ParsePoints("  1,2 -3.5,4e-1\t+0,7 ", error);
    ASSERT_TRUE(points) << error;
    ASSERT_EQ(points->size(), 3u);
    EXPECT_EQ((*points)[0], Vector2(1, 2));
    EXPECT_EQ((*points)[1], Vector2(-3.5f, 0.4f));
    EXPECT_EQ((*points)[2], Vector2(0, 7));
}

TEST(ScriptedPointerSourceTest, RejectsBadDrawPoints) {
    struct Case {
        std::string text;
        const char* mentions;
    };
    std::string tooMany;
    // The loop includes 1000 and so writes 1001 points, one more than allowed.
    for (int i = 0; i <= 1000; ++i) tooMany += "1,1 ";
    // Points are numbered from 1 in these messages, unlike the events of a script file, which
    // count from 0. In "1,2 3" the first point is fine and the lone 3 is reported as point 2.
    // Words that a number parser may accept, nan and inf, are refused too, and 1001 is just past
    // the coordinate limit of 1000.
    const Case cases[] = {{"", "no points"},  {"   ", "no points"}, {"1,2 3", "point 2"},
                          {"a,b", "point 1"}, {"1,2,3", "point 1"}, {"nan,1", "point 1"},
                          {"1;2", "point 1"}, {"1,", "point 1"},    {"1,2 inf,0", "point 2"},
                          {"-5e6,0 5e6,0", "point 1 (\"-5e6,0\") lies beyond 1000"},
                          {"0,0 1,1001", "point 2"}, {tooMany, "more than 1000 points"}};
    for (const Case& c : cases) {
        // Declared inside the loop so that a message from an earlier case cannot satisfy this one.
        std::string error;
        EXPECT_FALSE(ScriptedPointerSource::ParsePoints(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(ScriptedPointerSourceTest, LoadsAScriptFile) {
    testsupport::TempDir dir;
    dir.Write("tap.json",
              R"({"events": [{"t": 0, "type": "down", "x": 540, "y": 900}, {"t": 0.1, "type": "up"}]})");
    std::string error;
    auto source = ScriptedPointerSource::FromFile(dir.File("tap.json"), error);
    ASSERT_TRUE(source) << error;
    EXPECT_EQ(source->events().size(), 2u);
    // The file names no "space", so this checks the default.
    EXPECT_EQ(source->space(), PointerSpace::Screen);
}

TEST(ScriptedPointerSourceTest, UnreadableOrMalformedFilesNameTheFile) {
    testsupport::TempDir dir;
    dir.Write("broken.json", R"({"events": [)");
    // Shared by all the calls below. Each check looks for the path or the reason of its own file,
    // so text left by the call before does not satisfy it.
    std::string error;
    EXPECT_FALSE(ScriptedPointerSource::FromFile(dir.File("missing.json"), error));
    EXPECT_NE(error.find(dir.File("missing.json")), std::string::npos) << error;
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;

    EXPECT_FALSE(ScriptedPointerSource::FromFile(dir.File("broken.json"), error));
    EXPECT_NE(error.find(dir.File("broken.json")), std::string::npos) << error;
    EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;

    // The brackets are balanced, so the depth alone is wrong here and the reason has to be the
    // nesting limit, not broken syntax.
    dir.Write("deep.json", R"({"events": [)" + std::string(100000, '[') + std::string(100000, ']') + "]}");
    EXPECT_FALSE(ScriptedPointerSource::FromFile(dir.File("deep.json"), error));
    EXPECT_NE(error.find("nested deeper than 100"), std::string::npos) << error;

    // A folder does exist, so it gets a reason of its own instead of the one for a missing file.
    std::filesystem::create_directory(dir.File("folder"));
    EXPECT_FALSE(ScriptedPointerSource::FromFile(dir.File("folder"), error));
    EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
}

TEST(ScriptedPointerSourceTest, RejectsScriptsWithAClearReason) {
    struct Case {
        const char* json;
        const char* mentions;
    };
    // All of these are well-formed JSON, so it is the script rules that reject them. Event indices
    // count from 0 and name the event at which the rule breaks: a time running backwards or a
    // second down is blamed on events[1], the later of the two. Giving neither "t" nor "frame" and
    // giving both share one message, since exactly one is required.
    const Case cases[] = {
        {R"([1, 2])", "JSON object"},
        {R"({"events": [], "speed": 2})", "unknown member \"speed\""},
        {R"({"space": "camera", "events": [{"t": 0, "type": "down", "x": 0, "y": 0}]})", "\"space\""},
        {R"({"space": "screen"})", "needs an \"events\" list"},
        {R"({"events": []})", "empty"},
        {R"({"events": [5]})", "events[0]: must be an object"},
        {R"({"events": [{"t": 0, "type": "tap", "x": 0, "y": 0}]})", "events[0]: \"type\" must be"},
        {R"({"events": [{"t": 0, "x": 0, "y": 0}]})", "needs \"type\""},
        {R"({"events": [{"type": "down", "x": 0, "y": 0}]})", "exactly one of \"t\""},
        {R"({"events": [{"t": 0, "frame": 0, "type": "down", "x": 0, "y": 0}]})", "exactly one of \"t\""},
        {R"({"events": [{"t": -1, "type": "down", "x": 0, "y": 0}]})", "\"t\" must be"},
        {R"({"events": [{"t": "soon", "type": "down", "x": 0, "y": 0}]})", "\"t\" must be"},
        {R"({"events": [{"frame": 1.5, "type": "down", "x": 0, "y": 0}]})", "\"frame\" must be"},
        {R"({"events": [{"frame": -2, "type": "down", "x": 0, "y": 0}]})", "\"frame\" must be"},
        {R"({"events": [{"t": 0, "type": "down", "x": 0}]})", "both \"x\" and \"y\""},
        {R"({"events": [{"t": 0, "type": "down", "x": "left", "y": 0}]})", "must be numbers"},
        {R"({"events": [{"t": 0, "type": "down"}]})", "a \"down\" needs"},
        {R"({"events": [{"t": 0, "type": "down", "x": 0, "y": 0, "pressure": 1}]})",
         "unknown member \"pressure\""},
        {R"({"events": [{"t": 1, "type": "down", "x": 0, "y": 0}, {"t": 0.5, "type": "up"}]})",
         "events[1]: comes before"},
        {R"({"events": [{"t": 0, "type": "down", "x": 0, "y": 0}, {"frame": 3, "type": "up"}]})", "mixes"},
        {R"({"events": [{"t": 0, "type": "down", "x": 0, "y": 0}, {"t": 1, "type": "down", "x": 0, "y": 0}]})",
         "events[1]: \"down\" while"},
        {R"({"events": [{"t": 0, "type": "up"}]})", "events[0]: \"up\" while the pointer is not down"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ScriptedPointerSource::FromJson(nlohmann::json::parse(c.json), "level.json", error))
            << c.json;
        // Searching backwards from position 0 can match only at the very start, so this demands
        // the source name as a prefix and not just somewhere in the text.
        EXPECT_EQ(error.rfind("level.json: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.json << " -> " << error;
    }
}

}  // namespace
}  // namespace engine
