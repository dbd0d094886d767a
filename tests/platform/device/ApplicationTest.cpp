// App facts and address opening: which addresses are handed to the opener (unchanged) and which
// are refused before any program could see them.
#include <gtest/gtest.h>

#include <regex>

#include "platform/device/Application.h"
#include "platform/device/RecordingUrlOpener.h"
#include "platform/device/SpawnUrlOpener.h"
#include "platform/engine/Log.h"
#include "platform/storage/AppDataFolder.h"
#include "support/TempDir.h"

namespace engine {
namespace {

// Checks the application's static facts and settings, and its address filter, with a recording
// opener in place of the real one so that no browser starts. An accepted address must show up in
// the recorder byte for byte; a refused one makes OpenURL return false and log one warning, while
// CheckUrl gives the reason as text. Opener and frame rate belong to the whole process, so the
// destructor restores both defaults for the next test.
class ApplicationTest : public ::testing::Test {
protected:
    ApplicationTest() : _opener(Application::SetUrlOpener(std::make_unique<RecordingUrlOpener>())) {}
    ~ApplicationTest() override {
        // The type is spelled out because nullptr gives the template nothing to deduce it from.
        Application::SetUrlOpener<UrlOpener>(nullptr);
        Application::SetTargetFrameRate(-1);
    }

    // Application owns the recorder; this pointer must not be used after another opener has been
    // set.
    RecordingUrlOpener* _opener;
};

TEST_F(ApplicationTest, VersionAndIdentifierComeFromTheBuild) {
    EXPECT_EQ(Application::version(), INKWARD_VERSION);
    // regex_match has to cover the whole string: 1.2.3 passes, 1.2 or 1.2.3-beta does not.
    EXPECT_TRUE(std::regex_match(Application::version(), std::regex(R"(\d+\.\d+\.\d+)")))
        << Application::version();
    EXPECT_EQ(Application::identifier(), "com.nimbrel.inkward");
}

TEST_F(ApplicationTest, DesktopIsNotMobile) {
    EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);
    EXPECT_FALSE(Application::isMobilePlatform());
}

TEST_F(ApplicationTest, TargetFrameRateDefaultsToThePlatformsChoice) {
    EXPECT_EQ(Application::targetFrameRate(), -1);
    Application::SetTargetFrameRate(60);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    Application::SetTargetFrameRate(0);
    // Zero is no usable rate and reads back as -1, the platform's choice.
    EXPECT_EQ(Application::targetFrameRate(), -1);
}

TEST_F(ApplicationTest, PersistentDataPathIsTheDataFolder) {
    testsupport::TempDir dir;
    AppDataFolder::SetRoot(dir.File("data"));
    EXPECT_EQ(Application::persistentDataPath(), dir.File("data"));
    // The root is process-wide and would otherwise go on naming a folder that is deleted with dir.
    AppDataFolder::SetRoot({});
}

TEST_F(ApplicationTest, AcceptedAddressesReachTheOpenerUnchanged) {
    const std::string urls[] = {
        "https://play.google.com/store/apps/details?id=com.nimbrel.inkward",
        "market://details?id=com.nimbrel.inkward",
        "HTTP://example.com",
        "mailto:support@example.com",
        // Shell metacharacters are the browser's business, not a command's.
        "https://example.com/p?q=$(touch${IFS}/tmp/x)&a=`id`;b|c>d<e'f\"g\\h*",
    };
    for (const std::string& url : urls) EXPECT_TRUE(Application::OpenURL(url)) << url;
    // Stops the test on a wrong count, because the loop below would read past the end of a shorter
    // list.
    ASSERT_EQ(_opener->opened.size(), std::size(urls));
    for (size_t i = 0; i < std::size(urls); ++i) EXPECT_EQ(_opener->opened[i], urls[i]);
}

TEST_F(ApplicationTest, RefusedAddressesNeverReachTheOpener) {
    struct Case {
        std::string url;
        const char* reason;
    };
    // Each reason is a part of CheckUrl's message. The address with a zero byte needs its length,
    // as a plain literal would end at that byte: 20 characters plus the zero make 21, and the x is
    // left out. The last address is 20 characters over the limit.
    const Case cases[] = {
        {"", "empty"},
        {"https://example.com/a\nb", "control character"},
        {"https://example.com/\r", "control character"},
        {std::string("https://example.com/\0x", 21), "control character"},
        {"https://example.com/\x7f", "control character"},
        {"https://example.com/a b", "space"},
        {"--help", "no scheme"},
        {"-https://example.com", "scheme"},
        {"example.com", "no scheme"},
        {":foo", "no scheme"},
        {"file:///etc/passwd", "'file'"},
        {"javascript:alert(1)", "'javascript'"},
        {"ftp://example.com", "'ftp'"},
        {"https:", "only a scheme"},
        {"https://", "needs a host"},
        {"https:example.com", "needs a host"},
        {"http:///etc/passwd", "needs a host"},
        {"https://example.com/" + std::string(Application::MAX_URL_LENGTH, 'a'), "longer than"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(Application::OpenURL(c.url)) << c.url;
        EXPECT_NE(Application::CheckUrl(c.url).find(c.reason), std::string::npos)
            << c.url << " -> " << Application::CheckUrl(c.url);
        // OpenURL and CheckUrl have both run by now, so the single warning also shows that
        // CheckUrl itself logs nothing.
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << c.url;
    }
    EXPECT_TRUE(_opener->opened.empty());
}

TEST_F(ApplicationTest, TheDefaultOpenerStartsAProgram) {
    Application::SetUrlOpener<UrlOpener>(nullptr);
    // Only the type of the opener is looked at; nothing is opened.
    EXPECT_NE(dynamic_cast<SpawnUrlOpener*>(&Application::urlOpener()), nullptr);
}

}  // namespace
}  // namespace engine
