// The level checker run as CI runs it, on small fixture levels: it must tell a level won by its
// guide from one whose guide loses, one that a stray line wins, and one whose guide cannot be drawn
// in one stroke, honour a declared stray-line exception, find the shelter a player draws around a
// no-draw area, and report a guide that a quicker finger loses.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Json = nlohmann::json;

const std::string FIXTURES = INKWARD_SOURCE_DIR "/tests/tools/levelcheck/fixtures/";

struct CheckRun {
    int status = -1;
    std::string out;
};

CheckRun RunLevelCheck(std::vector<std::string> args) {
    args.insert(args.begin(), LEVELCHECK_BINARY);
    for (const char* a : {"--assets", INKWARD_SOURCE_DIR "/assets", "--jobs", "2"}) args.push_back(a);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int fds[2];
    CheckRun run;
    if (pipe(fds) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned == 0) {
        char buffer[4096];
        for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
            run.out.append(buffer, static_cast<size_t>(n));
        int status = 0;
        waitpid(pid, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    close(fds[0]);
    return run;
}

Json Report(const CheckRun& run) {
    const Json report = Json::parse(run.out.substr(0, run.out.find('\n')), nullptr, false);
    return report.is_discarded() ? Json::object() : report;
}

std::string Problems(const Json& report) {
    std::string all;
    for (const auto& p : report.value("problems", Json::array())) all += p.get<std::string>() + "\n";
    return all;
}

struct FixtureCase {
    const char* level;
    bool ok;
    const char* guideOutcome;
    const char* problem;  // a text one of the problems holds, when not ok
};

class LevelCheckFixtures : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(LevelCheckFixtures, ReportsTheLevelAsItPlays) {
    const FixtureCase& c = GetParam();
    const CheckRun run = RunLevelCheck({"--level-file", FIXTURES + c.level + ".json", "--json"});
    const Json report = Report(run);
    ASSERT_TRUE(report.contains("ok")) << run.out;

    EXPECT_EQ(run.status, c.ok ? 0 : 1);
    EXPECT_EQ(report["ok"], c.ok) << Problems(report);
    EXPECT_EQ(report["guide"]["outcome"], c.guideOutcome);
    if (!c.ok) {
        EXPECT_NE(Problems(report).find(c.problem), std::string::npos) << Problems(report);
    }
    EXPECT_EQ(report["errors"], Json::array());
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, LevelCheckFixtures,
    ::testing::Values(FixtureCase{"GuideWins", true, "won", ""},
                      FixtureCase{"GuideFails", false, "lost", "the guide line does not win (lost)"},
                      FixtureCase{"StrayWins", false, "won", "stray lines win"},
                      FixtureCase{"GuideThroughNoDraw", false, "won", "cannot be drawn in one go"},
                      FixtureCase{"FittedDomeWins", true, "won", ""}),
    [](const ::testing::TestParamInfo<FixtureCase>& info) { return std::string(info.param.level); });

TEST(LevelCheck, WonLevelReportsItsStraysLostAndTheGenericAnswersThatWin) {
    const Json report = Report(RunLevelCheck({"--level-file", FIXTURES + "GuideWins.json", "--json"}));
    ASSERT_TRUE(report.contains("strays"));

    ASSERT_FALSE(report["strays"].empty());
    for (const auto& stray : report["strays"]) EXPECT_EQ(stray["outcome"], "lost") << stray["label"];
    // A saw falling straight on the character: every shelter over it holds.
    EXPECT_EQ(report["genericWins"].size(), report["generic"].size());
    EXPECT_EQ(report["protect"], 3);
    EXPECT_EQ(report["families"], Json::array({"activation"}));
    EXPECT_GT(report["guide"]["length"].get<double>(), 5.0);
}

// A saw falls on a character boxed in by a no-draw area, between two pits: the plain shelters run
// into the area, and of the shapes pushed out past it only the domes reach the ground beyond the pits.
TEST(LevelCheck, FittedAnswersClearTheNoDrawAreaAndStandOnTheGround) {
    const CheckRun run = RunLevelCheck({"--level-file", FIXTURES + "FittedDomeWins.json", "--json"});
    const Json report = Report(run);
    ASSERT_TRUE(report.contains("generic")) << run.out;

    std::vector<std::string> fitted, wins;
    for (const auto& answer : report["generic"]) {
        const std::string label = answer["label"];
        if (answer["kind"] == "plain") {
            EXPECT_NE(answer["outcome"], "won") << label;
        }
        if (answer["kind"] == "fitted") fitted.push_back(label);
        if (answer["outcome"] == "won") wins.push_back(label);
    }
    EXPECT_EQ(fitted, (std::vector<std::string>{"fitted dome", "fitted wide dome", "fitted box",
                                                "fitted wide box", "fitted roof", "fitted wide roof"}));
    EXPECT_EQ(wins, (std::vector<std::string>{"fitted dome", "fitted wide dome"}));
    EXPECT_EQ(report["genericWins"], Json(wins));

    const CheckRun table = RunLevelCheck({"--level-file", FIXTURES + "FittedDomeWins.json"});
    EXPECT_NE(table.out.find("a generic answer wins 1 of 1 levels"), std::string::npos) << table.out;
    EXPECT_NE(table.out.find("a plain one wins 0\n"), std::string::npos) << table.out;
    EXPECT_NE(table.out.find("a fitted or resting one wins 1: 1\n"), std::string::npos) << table.out;
}

TEST(LevelCheck, DeclaredStrayExceptionPassesTheLevelWithANote) {
    const CheckRun run = RunLevelCheck({"--level-file", FIXTURES + "StrayWins.json", "--design-list",
                                        FIXTURES + "StrayExceptionDesign.json", "--json"});
    const Json report = Report(run);
    ASSERT_TRUE(report.contains("ok")) << run.out;

    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(report["ok"]) << Problems(report);
    EXPECT_EQ(report["strayException"], "the saw only falls beside the character here");
    ASSERT_FALSE(report["notes"].empty());
    EXPECT_NE(report["notes"][0].get<std::string>().find("(declared: the saw only falls"), std::string::npos);
}

// A roof laid across two posts reaches the far post only when it is drawn slowly: the quicker
// finger keeps a point every 0.2 units, so the line ends 0.1 short, drops onto the character who
// shies from ink, and loses. The guide is played at every start phase at both speeds; the careful
// finger wins everywhere, so the level passes, with the quick finger's losses noted and summed up.
TEST(LevelCheck, GuideIsPlayedAtEveryStartPhaseAndTwoDrawingSpeeds) {
    const CheckRun run = RunLevelCheck({"--level-file", FIXTURES + "GuideFragile.json", "--json"});
    const Json report = Report(run);
    ASSERT_TRUE(report.contains("guide")) << run.out;

    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(report["guide"]["outcome"], "won");
    EXPECT_EQ(report["notes"], Json::array({"the guide loses to a quicker finger: lost at 6 u/s in phase 5/6 0/6 "
                                            "1/6 2/6 3/6 4/6 (won in 6 of 12)"}));
    std::set<std::string> won, lost;
    for (const auto& run : report["guide"]["conditions"])
        (run["outcome"] == "won" ? won : lost).insert(run["condition"].get<std::string>());
    std::set<std::string> slow, quick;
    for (int phase = 0; phase < 6; ++phase) {
        slow.insert("phase " + std::to_string(phase) + "/6, 3 u/s");
        quick.insert("phase " + std::to_string(phase) + "/6, 6 u/s");
    }
    EXPECT_EQ(won, slow);
    EXPECT_EQ(lost, quick);
    const CheckRun table = RunLevelCheck({"--level-file", FIXTURES + "GuideFragile.json"});
    EXPECT_NE(table.out.find("the guide loses to a quicker finger (6 u/s) in 1 levels: 1\n"), std::string::npos)
        << table.out;

    // A stroke tried by hand is played the same way.
    const CheckRun tried = RunLevelCheck({"--level-file", FIXTURES + "GuideFragile.json", "--try", "-1.05,-2.3 1.05,-2.3"});
    EXPECT_EQ(tried.status, 0);
    EXPECT_NE(tried.out.find("level 1: won"), std::string::npos) << tried.out;
    EXPECT_NE(tried.out.find("won in 6 of 12 start conditions; lost at phase 5/6, 6 u/s"), std::string::npos)
        << tried.out;
}

TEST(LevelCheck, RefusesAnUnknownArgument) {
    EXPECT_EQ(RunLevelCheck({"--no-such-option"}).status, 2);
}

}  // namespace
