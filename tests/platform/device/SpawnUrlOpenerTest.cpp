// The real opener: the program is started without a shell and receives the address as one
// argument, byte for byte; store links become the store's web page on a desktop.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/device/SpawnUrlOpener.h"
#include "platform/engine/Log.h"
#include "support/TempDir.h"

namespace engine {
namespace {

std::string ReadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class SpawnUrlOpenerTest : public ::testing::Test {
protected:
    // An opener program that writes the argument it was given to a file. The script only quotes
    // "$1", so whatever the address holds stays data.
    SpawnUrlOpener Capturing() const {
        return SpawnUrlOpener({"/bin/sh", "-c", "printf '%s' \"$1\" > \"$0\"", _dir.File("argument")}, true);
    }

    testsupport::TempDir _dir;
};

TEST_F(SpawnUrlOpenerTest, AddressArrivesAsOneUnchangedArgument) {
    const std::string marker = _dir.File("marker");
    const std::string url = "https://example.com/p?q=$(touch${IFS}" + marker + ")&a=`touch " + marker +
                            "`;touch${IFS}" + marker + "|b>c<d'e\"f\\g*&&h";
    SpawnUrlOpener opener = Capturing();
    ASSERT_TRUE(opener.Open(url));
    EXPECT_EQ(ReadFile(_dir.File("argument")), url);
    EXPECT_FALSE(std::filesystem::exists(marker)) << "part of the address was run as a command";
}

TEST_F(SpawnUrlOpenerTest, StoreLinksOpenTheStoresWebPage) {
    SpawnUrlOpener opener = Capturing();
    ASSERT_TRUE(opener.Open("market://details?id=com.nimbrel.inkward"));
    EXPECT_EQ(ReadFile(_dir.File("argument")),
              "https://play.google.com/store/apps/details?id=com.nimbrel.inkward");

    const std::pair<const char*, const char*> cases[] = {
        {"market://details?id=a.b", "https://play.google.com/store/apps/details?id=a.b"},
        {"market://search?q=x", "market://search?q=x"},
        {"market://details?", "market://details?"},
        {"https://example.com", "https://example.com"},
    };
    for (auto [in, out] : cases) EXPECT_EQ(SpawnUrlOpener::ForDesktop(in), out) << in;
}

TEST_F(SpawnUrlOpenerTest, ReportsWhetherTheProgramRan) {
    EXPECT_TRUE(SpawnUrlOpener({"true"}, true).Open("https://example.com"));

    LogCapture log;
    EXPECT_FALSE(SpawnUrlOpener({"false"}, true).Open("https://example.com"));
    EXPECT_FALSE(SpawnUrlOpener({"inkward-no-such-opener"}, true).Open("https://example.com"));
    EXPECT_FALSE(SpawnUrlOpener({"inkward-no-such-opener"}, false).Open("https://example.com"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
}

TEST_F(SpawnUrlOpenerTest, WithoutWaitingItReturnsAtOnce) {
    EXPECT_TRUE(SpawnUrlOpener({"true"}).Open("https://example.com"));
}

}  // namespace
}  // namespace engine
