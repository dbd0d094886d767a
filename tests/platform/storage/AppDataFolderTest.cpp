// App data folder: where the root is, atomic text writes, reads, and refusal of names that lead out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "StorageTempFolder.h"
#include "platform/engine/Log.h"
#include "platform/storage/AppDataFolder.h"

namespace engine {
namespace {

using storage_test::ReadBytes;
using storage_test::StorageTempFolder;

// These tests write, read, look up and delete files through AppDataFolder and check the results on
// disk with direct filesystem calls. The root is a "data" directory inside a temporary folder and
// does not exist at first, so tests can watch it being created and can look beside it for files
// that got out. Relative names are resolved against the root, while an absolute path is used as it
// is. Tests that list or iterate the root need it to exist by then.
class AppDataFolderTest : public ::testing::Test {
protected:
    void SetUp() override { AppDataFolder::SetRoot(_root); }
    // An empty path drops the override and returns to the default root taken from the environment.
    void TearDown() override { AppDataFolder::SetRoot({}); }

    // This lists the top level only, in no fixed order, so it suits checks that expect a single
    // entry. It throws if the root does not exist.
    std::vector<std::string> RootEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(_root))
            names.push_back(entry.path().filename());
        return names;
    }

    StorageTempFolder _folder;
    // It is built from _folder and must stay declared after it.
    std::filesystem::path _root = _folder.Path() / "data";
};

// Sets an environment variable for the scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // The old value is copied because the pointer from getenv may stop being valid once the
        // variable is set. A variable that was unset leaves _old empty, so the destructor unsets
        // it again and does not leave it as an empty text.
        if (const char* old = std::getenv(name)) _old = old;
        Set(name, value);
    }
    ~ScopedEnv() { Set(_name, _old ? _old->c_str() : nullptr); }
    // A copy would restore the variable a second time, perhaps after the value had changed again.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    static void Set(const char* name, const char* value) {
        // A null value means the variable is to be absent, which differs from being empty.
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }

    // Only the pointer is kept, so the name must outlive the object; the callers here pass
    // literals.
    const char* _name;
    std::optional<std::string> _old;
};

TEST_F(AppDataFolderTest, RootIsCreatedOnFirstUse) {
    EXPECT_FALSE(std::filesystem::exists(_root));
    // Asking for the root is what creates it, as the check before and the one after show.
    EXPECT_EQ(AppDataFolder::Root(), _root);
    EXPECT_TRUE(std::filesystem::is_directory(_root));
}

TEST_F(AppDataFolderTest, DefaultRootFollowsTheBaseDirectoryRules) {
    const std::string xdg = _folder.File("xdg");
    const std::string home = _folder.File("home");
    struct Row {
        std::optional<std::string> dataHome;
        std::filesystem::path expected;
    };
    // An absolute XDG_DATA_HOME is used directly. When it is unset or relative, the root falls
    // back to .local/share under HOME.
    const Row rows[] = {
        {xdg, std::filesystem::path(xdg) / "inkward"},
        {std::nullopt, std::filesystem::path(home) / ".local/share/inkward"},
        {"relative/data", std::filesystem::path(home) / ".local/share/inkward"},
    };
    ScopedEnv homeEnv("HOME", home.c_str());
    for (const Row& row : rows) {
        // This lives for one pass of the loop, so each row starts from the original variable.
        ScopedEnv dataHomeEnv("XDG_DATA_HOME", row.dataHome ? row.dataHome->c_str() : nullptr);
        // The override is cleared only after the variables are set, so the default root is worked
        // out from this row's values.
        AppDataFolder::SetRoot({});
        EXPECT_EQ(AppDataFolder::Root(), row.expected) << row.dataHome.value_or("(unset)");
        EXPECT_TRUE(std::filesystem::is_directory(row.expected));
    }
}

TEST_F(AppDataFolderTest, WriteReplacesTheTextAndLeavesNoTemporaryFile) {
    EXPECT_TRUE(AppDataFolder::WriteAllText("progress.json", "first"));
    EXPECT_TRUE(AppDataFolder::WriteAllText("progress.json", "second"));
    EXPECT_EQ(AppDataFolder::ReadAllText("progress.json"), "second");
    // A leftover temporary file would show up as a second entry. The check has to come before the
    // next write, which adds a "cache" directory to the root.
    EXPECT_EQ(RootEntries(), std::vector<std::string>{"progress.json"});

    // The missing "cache" directory is created along the way. Empty text is a real content:
    // reading it gives an empty string and not nullopt.
    EXPECT_TRUE(AppDataFolder::WriteAllText("cache/cross_promotion_ads.json", ""));
    EXPECT_EQ(AppDataFolder::ReadAllText("cache/cross_promotion_ads.json"), "");

    // An absolute path may lie outside the root, unlike a relative name that climbs out of it.
    const std::filesystem::path absolute = _folder.Path() / "elsewhere" / "notes.txt";
    EXPECT_TRUE(AppDataFolder::WriteAllText(absolute, "absolute"));
    EXPECT_EQ(ReadBytes(absolute), "absolute");
}

TEST_F(AppDataFolderTest, FailedWriteIsReportedAndLeavesNoTemporaryFile) {
    // A directory that is not empty holds the target name, so no file can take its place and the
    // write must fail at the end.
    std::filesystem::create_directories(_root / "taken" / "inside");
    LogCapture capture;
    EXPECT_FALSE(AppDataFolder::WriteAllText("taken", "text"));
    EXPECT_TRUE(capture.Contains((_root / "taken").string(), LogLevel::Error));
    EXPECT_EQ(RootEntries(), std::vector<std::string>{"taken"});
    EXPECT_TRUE(std::filesystem::is_directory(_root / "taken" / "inside"));
}

TEST_F(AppDataFolderTest, MissingFileReadsAsNothingWithoutAnError) {
    LogCapture capture;
    // The starting text shows that a failed read leaves the caller's string alone.
    std::string out = "unchanged";
    EXPECT_FALSE(AppDataFolder::ReadAllText("absent.json", out));
    EXPECT_EQ(out, "unchanged");
    EXPECT_EQ(AppDataFolder::ReadAllText("absent.json"), std::nullopt);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

TEST_F(AppDataFolderTest, ExistsAndDeleteConcernFiles) {
    EXPECT_FALSE(AppDataFolder::Exists("runtime.txt"));
    ASSERT_TRUE(AppDataFolder::WriteAllText("runtime.txt", "data"));
    EXPECT_TRUE(AppDataFolder::Exists("runtime.txt"));
    EXPECT_TRUE(AppDataFolder::Delete("runtime.txt"));
    EXPECT_FALSE(AppDataFolder::Exists("runtime.txt"));
    // Deleting a file that is already gone counts as success, since the wanted state is reached.
    EXPECT_TRUE(AppDataFolder::Delete("runtime.txt"));

    std::filesystem::create_directories(_root / "folder");
    // A directory is not a file, so Exists answers false even though the path is there.
    EXPECT_FALSE(AppDataFolder::Exists("folder"));
}

TEST_F(AppDataFolderTest, NamesLeadingOutOfTheRootAreRefused) {
    std::filesystem::create_directories(_root);
    // "a/../../outside.txt" reduces to "../outside.txt", which leaves the root. ".", "" and "a/.."
    // reduce to the root itself, which is no file name either.
    const char* refused[] = {"../outside.txt", "a/../../outside.txt", "..", ".", "", "a/.."};
    for (const char* name : refused) {
        // A new capture for each name starts the count at zero. The four calls below must log
        // exactly one error each, even those that only look.
        LogCapture capture;
        EXPECT_FALSE(AppDataFolder::WriteAllText(name, "escaped")) << name;
        EXPECT_EQ(AppDataFolder::ReadAllText(name), std::nullopt) << name;
        EXPECT_FALSE(AppDataFolder::Exists(name)) << name;
        EXPECT_FALSE(AppDataFolder::Delete(name)) << name;
        EXPECT_EQ(capture.Count(LogLevel::Error), 4) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(_folder.Path() / "outside.txt"));
    // Names that stand for the root were passed to Delete, so the root must still be there.
    EXPECT_TRUE(std::filesystem::is_directory(_root));

    // A ".." is fine as long as the reduced name stays inside: this one becomes "inside.txt", and
    // "a" need not exist.
    EXPECT_TRUE(AppDataFolder::WriteAllText("a/../inside.txt", "inside"));
    EXPECT_EQ(ReadBytes(_root / "inside.txt"), "inside");
}

}  // namespace
}  // namespace engine
