// The lines file keeps its descriptor between appends; whatever happens to the file in between,
// the next line lands where a fresh open would put it, whole and on a line of its own.
#include "platform/services/JsonLinesFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/storage/AppDataFolder.h"
#include "support/TempDir.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// Each test appends JSON objects through JsonLinesFile and compares the whole file, byte for byte,
// with the text it should then hold. The fixture makes a temporary directory the app data root, so
// the relative name given to JsonLinesFile and the full path from File() mean the same file. That
// lets a test change the file through plain streams and filesystem calls while the JsonLinesFile
// object stays alive. The tests depend on that object surviving the change, since a new one would
// have no state left from the earlier append.
std::string Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void AppendRaw(const std::string& file, const std::string& text) {
    // The unnamed stream closes at the end of this statement, so the text is in the file before
    // the next Append looks at it.
    std::ofstream(file, std::ios::binary | std::ios::app) << text;
}

class JsonLinesFileTest : public ::testing::Test {
protected:
    JsonLinesFileTest() { AppDataFolder::SetRoot(_folder.path()); }
    // This body runs before _folder is destroyed, so the root never points at a deleted directory
    // here.
    ~JsonLinesFileTest() override { AppDataFolder::SetRoot(""); }
    std::string File() const { return _folder.File("records.jsonl"); }

    testsupport::TempDir _folder;
};

TEST_F(JsonLinesFileTest, NextLineFollowsWhateverHappenedToTheFile) {
    struct Case {
        const char* what;
        std::function<void(const std::string& file)> between;
        const char* expected;  // the file's whole text after the second append
    };
    const Case cases[] = {
        {"nothing", [](const std::string&) {}, "{\"n\":1}\n{\"n\":2}\n"},
        {"removed", [](const std::string& f) { std::filesystem::remove(f); }, "{\"n\":2}\n"},
        {"replaced by another file",
         [](const std::string& f) {
             std::ofstream(f + ".new", std::ios::binary) << "{\"other\":true}\n";
             // The rename puts a different file under the same name. A descriptor kept from the
             // first append would still refer to the old one, which is why {"n":1} is gone from
             // the expected text.
             std::filesystem::rename(f + ".new", f);
         },
         "{\"other\":true}\n{\"n\":2}\n"},
        {"another writer added a whole line", [](const std::string& f) { AppendRaw(f, "{\"x\":0}\n"); },
         "{\"n\":1}\n{\"x\":0}\n{\"n\":2}\n"},
        {"another writer was cut off mid-line", [](const std::string& f) { AppendRaw(f, "{\"x\":"); },
         "{\"n\":1}\n{\"x\":\n{\"n\":2}\n"},
        {"truncated to a cut-off line",
         [](const std::string& f) { std::ofstream(f, std::ios::binary | std::ios::trunc) << "{\"cut"; },
         "{\"cut\n{\"n\":2}\n"},
        {"emptied", [](const std::string& f) { std::ofstream(f, std::ios::binary | std::ios::trunc); },
         "{\"n\":2}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one folder, so the file left by the previous case has to go. On the
        // first pass there is nothing to remove, which is not an error.
        std::filesystem::remove(File());
        JsonLinesFile lines("records.jsonl");
        ASSERT_TRUE(lines.Append(Json{{"n", 1}}));
        c.between(File());
        ASSERT_TRUE(lines.Append(Json{{"n", 2}}));
        EXPECT_EQ(Read(File()), c.expected);
    }
}

TEST_F(JsonLinesFileTest, ALineCutOffBeforeTheFirstAppendIsClosedFirst) {
    // The last line has no newline. The first append must add one before its own text, and the
    // second must not add another.
    _folder.Write("records.jsonl", "{\"a\":1}\n{\"crash");
    JsonLinesFile lines("records.jsonl");
    ASSERT_TRUE(lines.Append(Json{{"n", 1}}));
    ASSERT_TRUE(lines.Append(Json{{"n", 2}}));
    EXPECT_EQ(Read(File()), "{\"a\":1}\n{\"crash\n{\"n\":1}\n{\"n\":2}\n");
}

TEST_F(JsonLinesFileTest, AChangedDataFolderTakesTheNextLine) {
    testsupport::TempDir other;
    JsonLinesFile lines("records.jsonl");
    ASSERT_TRUE(lines.Append(Json{{"n", 1}}));
    // The root changes under a live object, so the relative name has to be resolved again for the
    // second append.
    AppDataFolder::SetRoot(other.path());
    ASSERT_TRUE(lines.Append(Json{{"n", 2}}));
    EXPECT_EQ(Read(File()), "{\"n\":1}\n");
    EXPECT_EQ(Read(other.File("records.jsonl")), "{\"n\":2}\n");
}

TEST_F(JsonLinesFileTest, AFileThatCannotBeOpenedFailsAndTheNextAppendRecovers) {
    std::filesystem::create_directory(File());  // a folder where the file should be
    JsonLinesFile lines("records.jsonl");
    EXPECT_FALSE(lines.Append(Json{{"n", 1}}));
    // The directory is empty, so remove deletes it and frees the name. The refused {"n":1} is not
    // kept for a retry, as the expected text shows.
    std::filesystem::remove(File());
    ASSERT_TRUE(lines.Append(Json{{"n", 2}}));
    EXPECT_EQ(Read(File()), "{\"n\":2}\n");
}

}  // namespace
}  // namespace engine
