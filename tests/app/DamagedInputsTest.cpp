// Damaged input against the real game, headless, each case in a fresh data folder: level files,
// numbers, nesting, scripts, services files, command-line values and stored progress. Each must end
// with the stated exit code and one clear line naming the problem, never a crash or a hang, with
// only the game's JSON lines on stdout.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "InkwardProcess.h"
#include "game/core/AllData.h"
#include "platform/storage/KeyValueStore.h"
#include "support/TempDir.h"

namespace {

using apptest::RunInkward;
using nlohmann::json;

// Defined ahead of CASES because the table reads it while it is being built, and objects of one
// source file are initialised in the order they are defined. The same holds for STRAY_LINE, DEEP
// and LAST.
const std::string LEVEL1 = INKWARD_SOURCE_DIR "/assets/resources/gamelevels/Level1.json";
// A line far from every level's character: the hazards start, and the level is decided by them or
// by the countdown, whichever comes first.
const std::string STRAY_LINE = "-4.6,7 -3.6,7";

std::string Repeat(const std::string& part, int times) {
    std::string out;
    out.reserve(part.size() * static_cast<size_t>(times));
    for (int i = 0; i < times; ++i) out += part;
    return out;
}

// Parses the file anew on each call, so a change made for one case cannot reach another. Calls
// made from CASES run before main, where a missing or malformed file ends the whole test program
// with the parser's exception.
json Level1() {
    std::ifstream in(LEVEL1);
    return json::parse(in);
}

// Level 1 with one change made to its document.
std::string Level1With(const std::function<void(json&)>& change) {
    json level = Level1();
    change(level);
    return level.dump();
}

// Level 1 with one number of its text replaced as written (numbers beyond a double cannot be made
// through a document).
std::string Level1Text(const std::string& from, const std::string& to) {
    // The search runs over the compact dump, not over the file as written, so `from` must have no
    // spaces after commas, as in "[0,-4.04]". Only the first match is replaced, and without a
    // match the text comes back unchanged.
    std::string text = Level1().dump();
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Returns a reference into `level`, so that an assignment through it lands in the document that
// Level1With dumps. It relies on the character being the second child of the root; the cases
// further rely on its rigid body being component 0 and its collider component 1.
json& Character(json& level) {
    return level["root"]["children"][1];
}

// Starts from first-run data so that the level is the only thing a case changes.
std::string ProgressAt(int level) {
    AllData data = AllData::FirstRun();
    data.level = level;
    return data.ToJson();
}

// A data folder whose settings store was left by a run at `level`.
void StoreAt(const std::string& folder, int level) {
    engine::KeyValueStore::Open(folder + "/settings.db")->SetString("ALLDATA", ProgressAt(level));
}

int StoredLevel(const std::string& folder) {
    auto store = engine::KeyValueStore::Open(folder + "/settings.db");
    const auto data = AllData::FromJson(store->GetString("ALLDATA"));
    // -1 stands for progress that could not be read, so a case should not expect -1 as a real
    // level.
    return data ? data->level : -1;
}

struct DamagedCase {
    // Also becomes the last part of the test's name, so it must be unique and made of letters,
    // digits and underscores.
    const char* name;
    // Writes what the case needs into the data folder (inputs go to "input"); returns the arguments
    // after --headless --data-dir DIR, with "{input}" standing for the input file.
    std::function<std::vector<std::string>(const testsupport::TempDir&)> setUp;
    // The table uses 1 for an input file that is refused, 2 for a bad command-line value, and 0
    // where the game reports the problem and carries on.
    int exitCode;
    const char* errorLine;          // found in stderr
    // Null skips the check of stdout for a particular text; the check that its lines are JSON
    // events is made regardless.
    const char* outLine = nullptr;  // found in stdout
    // Runs after the game has ended, to look at what it left in the data folder.
    std::function<void(const testsupport::TempDir&)> afterwards = nullptr;
    // Needed by cases built on file permissions, which root would otherwise pass over; when the
    // tests do not run as root it changes nothing.
    bool asOrdinaryUser = false;
};

// GoogleTest finds this function by its name and signature and uses it to show the parameter;
// without it, a failure would print the raw bytes of the struct.
void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << c.name;
}

std::function<std::vector<std::string>(const testsupport::TempDir&)> LevelFile(std::string text) {
    // Captures the text by copy, because the function is called when the test runs, long after the
    // argument of LevelFile is gone.
    return [text](const testsupport::TempDir& dir) {
        dir.Write("input", text);
        return std::vector<std::string>{"--level-file", "{input}", "--seconds", "0.5"};
    };
}

std::function<std::vector<std::string>(const testsupport::TempDir&)> Arguments(
    std::vector<std::string> args) {
    return [args](const testsupport::TempDir&) { return args; };
}

// Stored progress of `level`, then a stray line drawn in the level the game opens.
std::function<std::vector<std::string>(const testsupport::TempDir&)> PlayWithStoredLevel(int level) {
    return [level](const testsupport::TempDir& dir) {
        // The store is written before the game starts, so the game meets the odd level as progress
        // left by an earlier run.
        StoreAt(dir.path(), level);
        return std::vector<std::string>{"--draw", STRAY_LINE, "--seconds", "30"};
    };
}

// For `afterwards`: opens the store again and compares the level in it, which shows whether the
// run wrote its own progress over it.
std::function<void(const testsupport::TempDir&)> ExpectStoredLevel(int level) {
    return [level](const testsupport::TempDir& dir) { EXPECT_EQ(StoredLevel(dir.path()), level); };
}

// Far past the limit of 100 levels named in the expected messages, and deep enough to strain a
// parser that recurses without a limit.
const int DEEP = 100000;

// The texts below name the last level there is, so they follow the game as levels are added.
int LastLevel() {
    // Counts upwards from Level1.json and stops at the first number without a file, so a gap in
    // the numbering hides the levels after it.
    int n = 0;
    while (std::filesystem::exists(INKWARD_SOURCE_DIR "/assets/resources/gamelevels/Level" + std::to_string(n + 1) +
                                   ".json"))
        ++n;
    return n;
}
const int LAST = LastLevel();

// Case texts built at start-up live as long as the table.
const char* Text(std::string text) {
    // A deque, because adding at its end leaves the earlier strings where they are. In a vector,
    // growth would move them, and the pointers already handed out for short strings would dangle.
    static std::deque<std::string> kept;
    return kept.emplace_back(std::move(text)).c_str();
}

// The order of the values is name, set-up, exit code, stderr text, stdout text, later check,
// ordinary user; the last three may be left out.
const DamagedCase CASES[] = {
    {"LevelNameANumber", LevelFile(Level1With([](json& l) { l["name"] = 5; })), 1,
     "\"name\" must be a text, got 5"},
    {"LevelNameNull", LevelFile(Level1With([](json& l) { l["name"] = nullptr; })), 1,
     "\"name\" must be a text, got null"},
    {"LevelNameAList", LevelFile(Level1With([](json& l) { l["name"] = json::array({1}); })), 1,
     "\"name\" must be a text"},
    {"PositionBeyondADouble", LevelFile(Level1Text("[0,-4.04]", "[1e400,-4.04]")), 1,
     "number overflow parsing '1e400' at line 1"},
    {"MassBeyondAFloat",
     LevelFile(Level1With([](json& l) { Character(l)["components"][0]["mass"] = 1e308; })), 1,
     "object 'Level1/Character', component 'Rigidbody2D', field 'mass': expected a number within the range "
     "of a float"},
    {"MassBeyondTheLimit",
     LevelFile(Level1With([](json& l) { Character(l)["components"][0]["mass"] = 1e20; })), 1,
     "field 'mass': 1e+20 is out of range (0 to 1000000)"},
    {"RadiusBeyondTheLimit",
     LevelFile(Level1With([](json& l) { Character(l)["components"][1]["radius"] = 1e30; })), 1,
     "field 'radius': 1e+30 is out of range (0 to 10000)"},
    {"PositionBeyondAFloat", LevelFile(Level1With([](json& l) {
         // The braces make a JSON list here, because the first element is a number and not a text.
         Character(l)["position"] = {1e308, 0};
     })),
     1, "object 'Level1/Character', field 'position'"},
    {"RotationBeyondAFloat", LevelFile(Level1With([](json& l) { Character(l)["rotation"] = 1e308; })), 1,
     "object 'Level1/Character', field 'rotation'"},
    {"BoxBeyondTheLimit", LevelFile(Level1With([](json& l) {
         // Here each inner pair begins with a text, so the outer braces make a JSON object, while
         // the size stays a list of two numbers. It takes the place of the collider whose radius
         // other cases change.
         Character(l)["components"][1] = {{"type", "BoxCollider2D"}, {"size", {1e30, 1e30}}};
     })),
     1, "component 'BoxCollider2D', field 'size': 1e+30 is out of range"},
    {"ChildrenNestedTooDeep",
     LevelFile(R"({"name": "x", "root": {"name": "r", "children": [)" + Repeat(R"({"children": [)", DEEP) +
               Repeat("]}", DEEP) + "]}}"),
     1, "nested deeper than 100 levels"},
    {"ComponentsNestedTooDeep",
     LevelFile(R"({"name": "x", "root": {"name": "r", "components": [)" + Repeat("[", DEEP) +
               Repeat("]", DEEP) + "]}}"),
     1, "nested deeper than 100 levels"},
    {"FieldNestedTooDeep",
     LevelFile(R"({"name": "x", "root": {"name": "r", "components": [{"type": "BoxCollider2D", "size": )" +
               Repeat("[", DEEP) + Repeat("]", DEEP) + "}]}}"),
     1, "nested deeper than 100 levels"},
    {"EmptyLevelFile", LevelFile(""), 1, "not valid JSON"},
    {"TruncatedLevelFile", LevelFile(Level1().dump().substr(0, 200)), 1, "not valid JSON"},
    {"WrongTypeInALevel", LevelFile(Level1With([](json& l) { Character(l)["position"] = "here"; })), 1,
     "field 'position': expected [x, y] or [x, y, z], got \"here\""},
    {"UnknownComponent",
     LevelFile(Level1With([](json& l) { Character(l)["components"][0]["type"] = "Nope"; })), 1,
     "component 'Nope': unknown component type"},
    {"MissingRoot", LevelFile(R"({"name": "x"})"), 1, "a template is {\"name\": ..., \"root\": OBJECT}"},
    {"LevelFileIsAFolder",
     [](const testsupport::TempDir& dir) {
         // Puts a folder where the file should be, so the path exists but cannot be read as a
         // level.
         std::filesystem::create_directory(dir.File("input"));
         return std::vector<std::string>{"--level-file", "{input}", "--seconds", "0.5"};
     },
     1, "input: not a file"},
    {"LevelFileMissing", Arguments({"--level-file", "{input}", "--seconds", "0.5"}), 1,
     "input: no such file"},
    {"ScriptNestedTooDeep",
     [](const testsupport::TempDir& dir) {
         dir.Write("input", R"({"events": )" + Repeat("[", DEEP) + Repeat("]", DEEP) + "}");
         return std::vector<std::string>{"--script", "{input}", "--seconds", "0.5"};
     },
     1, "nested deeper than 100 levels"},
    {"ServicesNestedTooDeep",
     [](const testsupport::TempDir& dir) {
         // The column in the expected message follows from this text: the part before the brackets
         // is 17 characters long, so bracket 100 stands at column 117, and with the enclosing
         // object it opens level 101.
         dir.Write("input", R"({"remoteConfig": )" + Repeat("[", DEEP) + Repeat("]", DEEP) + "}");
         return std::vector<std::string>{"--services", "{input}", "--seconds", "0.5"};
     },
     0,
     "nested deeper than 100 levels of arrays and objects (at line 1, column 117); using the default "
     "services"},
    {"DrawFarAway", Arguments({"--draw", "-5e6,0 5e6,0", "--seconds", "1"}), 2,
     "point 1 (\"-5e6,0\") lies beyond 1000"},
    {"SecondsWithoutEnd", Arguments({"--seconds", "1e30"}), 2,
     "--seconds takes a number above 0 and at most 3600"},
    {"EmptyDataFolder", Arguments({"--data-dir", "", "--seconds", "1"}), 2,
     "--data-dir needs a value, got an empty one"},
    // Every level there can be has a template, so a level past them is a command-line error.
    {"LevelPastTheLast", Arguments({"--level", std::to_string(LAST + 1), "--seconds", "1"}), 2,
     Text("--level takes a level from 1 to " + std::to_string(LAST) + ", got \"" + std::to_string(LAST + 1) + "\"")},
    {"AutoplayPastTheLastLevel",
     Arguments({"--autoplay", std::to_string(LAST - 1) + "-" + std::to_string(LAST + 2)}), 2,
     Text("--autoplay takes a range A-B of levels within 1-" + std::to_string(LAST))},
    {"StoredLevelZero", PlayWithStoredLevel(0), 0,
     Text("Stored level 0 has no level template"" (the levels are 1 to " + std::to_string(LAST) + ")" + "; playing level 1"), "\"level\":1,",
     nullptr},
    {"StoredLevelBelowZero", PlayWithStoredLevel(-5), 0, "Stored level -5", "\"level\":1,", nullptr},
    {"StoredLevelFarBeyond", PlayWithStoredLevel(99999), 0, "Stored level 99999", Text("\"level\":" + std::to_string(LAST) + ","), nullptr},
    {"StoredLevelHighestInt", PlayWithStoredLevel(INT_MAX), 0, "Stored level 2147483647",
     Text("\"level\":" + std::to_string(LAST) + ","),
     nullptr},
    {"LevelFileLeavesTheStoredLevel",
     [](const testsupport::TempDir& dir) {
         // Plays Level1.json as a file while level 5 is stored. The drawn line wins that level, so
         // the later check proves that even a win leaves the stored level at 5.
         StoreAt(dir.path(), 5);
         return std::vector<std::string>{
             "--level-file", LEVEL1, "--draw",
             "-1.3,-4.38 -1.3,-3.2 -0.9,-2.55 0,-2.3 0.9,-2.55 1.3,-3.2 1.3,-4.38"};
     },
     0, "", "\"file\":\"" INKWARD_SOURCE_DIR "/assets/resources/gamelevels/Level1.json\",\"result\":\"won\"",
     ExpectStoredLevel(5)},
    {"EmptyStoreFile",
     [](const testsupport::TempDir& dir) {
         dir.Write("settings.db", "");
         return std::vector<std::string>{"--seconds", "0.5"};
     },
     0, "settings.db is an empty file (0 bytes); starting a fresh store in it"},
    {"StoreWithoutItsTable",
     [](const testsupport::TempDir& dir) {
         // Makes a sound store first and then drops its table, so the file is still a valid
         // database and only its content is wrong.
         StoreAt(dir.path(), 7);
         sqlite3* db = nullptr;
         sqlite3_open(dir.File("settings.db").c_str(), &db);
         sqlite3_exec(db, "DROP TABLE settings", nullptr, nullptr, nullptr);
         sqlite3_close(db);
         return std::vector<std::string>{"--seconds", "0.5"};
     },
     0, "is not a readable database (it holds no settings table); kept it as"},
    {"ProgressOfAnotherType",
     [](const testsupport::TempDir& dir) {
         // Stores a number under the key that normally holds JSON text.
         engine::KeyValueStore::Open(dir.File("settings.db"))->SetInt("ALLDATA", 7);
         return std::vector<std::string>{"--seconds", "0.5"};
     },
     0, "\"ALLDATA\" holds a value of type int, not the type it is read as; kept under \"ALLDATA.int-aside\"",
     nullptr,
     [](const testsupport::TempDir& dir) {
         // The odd value must survive under the new key, not be thrown away.
         EXPECT_EQ(engine::KeyValueStore::Open(dir.File("settings.db"))->GetInt("ALLDATA.int-aside", 0), 7);
     }},
    {"ReadOnlyDataFolder",
     [](const testsupport::TempDir& dir) {
         StoreAt(dir.path(), 3);
         namespace fs = std::filesystem;
         // Takes the write permission from the files as well as from the folder: the first guards
         // the database itself, the second stops new files from being made beside it.
         for (const auto& entry : fs::directory_iterator(dir.path()))
             fs::permissions(entry.path(),
                             fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         // The execute permission stays, since without it nothing inside the folder could be
         // opened, not even for reading.
         fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                         fs::perms::others_exec);
         // With level 3 expected on stdout, the run must show that the stored progress is still
         // read although it cannot be written.
         return std::vector<std::string>{"--draw", STRAY_LINE, "--seconds", "30"};
     },
     0, "cannot be written (attempt to write a readonly database); its settings are read", "\"level\":3,",
     nullptr, true},
};

class DamagedInputTest : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedInputTest, EndsWithItsExitCodeAndOneClearLine) {
    const DamagedCase& c = GetParam();
    // Two folders, because RunInkward writes the captured stdout and stderr into the second, which
    // must stay writable when a case locks the first.
    testsupport::TempDir data, scratch;
    std::filesystem::permissions(data.path(), std::filesystem::perms::owner_all |
                                                  std::filesystem::perms::others_read |
                                                  std::filesystem::perms::others_exec);
    std::filesystem::permissions(scratch.path(), std::filesystem::perms::all);
    // The data folder must stay at positions 1 and 2: the loop below removes exactly these two
    // when a case brings its own --data-dir.
    std::vector<std::string> args{"--headless", "--data-dir", data.path()};
    // "{input}" is replaced only as a whole argument. The path is filled in whether or not the
    // case created the file, which is how LevelFileMissing gets a path to nothing.
    for (std::string a : c.setUp(data)) args.push_back(a == "{input}" ? data.File("input") : a);
    // A case that names its own data folder replaces the fresh one.
    for (size_t i = 3; i + 1 < args.size(); ++i)
        if (args[i] == "--data-dir") args.erase(args.begin() + 1, args.begin() + 3);

    const apptest::RunResult run = RunInkward(args, scratch.path(), {c.asOrdinaryUser});
    // Declared after `data`, so it is destroyed first, also when the test returns early on a skip
    // or a failed assertion. The owner thus has full rights to the folder again before the
    // destructor of `data` runs.
    struct Restore {
        const testsupport::TempDir& dir;
        ~Restore() { std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all); }
    } restore{data};
    // This code comes from the child before the game was started, so it must be caught ahead of
    // the checks that take the exit code as the game's own.
    if (run.exitCode == apptest::COULD_NOT_DROP_PRIVILEGES)
        GTEST_SKIP() << "cannot act as an ordinary user here";
    // A crash and a hang both fail here: RunInkward kills a run that exceeds its time limit, so
    // that run too ends by a signal.
    ASSERT_TRUE(run.exited) << "ended by signal " << run.signal << "\n" << run.err.substr(0, 3000);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err.substr(0, 3000);
    EXPECT_NE(run.err.find(c.errorLine), std::string::npos) << "stderr:\n" << run.err.substr(0, 3000);
    if (c.outLine) {
        EXPECT_NE(run.out.find(c.outLine), std::string::npos) << "stdout:\n" << run.out;
    }
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        // With exceptions turned off, a line that is not JSON gives a discarded value, which is no
        // object, so the check fails with the line quoted instead of throwing.
        const json event = json::parse(line, nullptr, false);
        EXPECT_TRUE(event.is_object() && event.contains("event")) << "not one of the game's lines: " << line;
    }
    // Guards against messages that repeat the damaged input, which in the nesting cases is over
    // 100000 characters long.
    std::istringstream errors(run.err);
    for (std::string line; std::getline(errors, line);)
        EXPECT_LT(line.size(), 1000u) << "an error line quotes too much: " << line.substr(0, 200);
    if (c.afterwards) c.afterwards(data);
}

// Turns each row of the table into a test of its own, so one failing case does not hide the others
// and can be run alone by name.
INSTANTIATE_TEST_SUITE_P(Inputs, DamagedInputTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<DamagedCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
