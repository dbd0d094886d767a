// Machine descriptions and the installation identifier kept in the data folder.
#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <regex>

#include "platform/device/SystemInfo.h"
#include "platform/storage/AppDataFolder.h"
#include "support/TempDir.h"

namespace engine {
namespace {

// Checks the machine description against uname and the installation identifier against its stored
// file. The identifier belongs to the root AppDataFolder currently holds, which is static state,
// so every test works on a root inside its own temporary directory. Two tests switch that root
// midway to stand for another installation.
class SystemInfoTest : public ::testing::Test {
protected:
    SystemInfoTest() { AppDataFolder::SetRoot(_dir.File("data")); }
    // The body runs before _dir is destroyed, so the shared root stops naming the directory while
    // it still exists.
    ~SystemInfoTest() override { AppDataFolder::SetRoot({}); }

    testsupport::TempDir _dir;
};

TEST_F(SystemInfoTest, OperatingSystemNamesKernelAndRelease) {
    utsname u{};
    ASSERT_EQ(uname(&u), 0);
    // rfind with position 0 can match only at the start, so this is a prefix check and more text
    // may follow the release.
    EXPECT_EQ(SystemInfo::operatingSystem().rfind(std::string(u.sysname) + " " + u.release, 0), 0u)
        << SystemInfo::operatingSystem();
    EXPECT_FALSE(SystemInfo::deviceModel().empty());
}

TEST_F(SystemInfoTest, DeviceIdentifierIsMadeOnceAndKept) {
    const std::string id = SystemInfo::deviceUniqueIdentifier();
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{32}"))) << id;
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), id);
    EXPECT_EQ(AppDataFolder::ReadAllText(SystemInfo::DEVICE_ID_FILE).value_or(""), id);

    // Another data folder is another installation.
    AppDataFolder::SetRoot(_dir.File("other"));
    const std::string other = SystemInfo::deviceUniqueIdentifier();
    EXPECT_NE(other, id);

    AppDataFolder::SetRoot(_dir.File("data"));
    // Coming back to the first root must give the first identifier, so a value remembered from
    // "other" may not be returned here.
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), id);
}

TEST_F(SystemInfoTest, StoredIdentifierIsReadBackAndAGarbledOneReplaced) {
    // The trailing newline is not part of the identifier expected back.
    _dir.Write("data/device_id", "0123456789abcdef0123456789abcdef\n");
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), "0123456789abcdef0123456789abcdef");

    AppDataFolder::SetRoot(_dir.File("garbled"));
    _dir.Write("garbled/device_id", "not an id; rm -rf /");
    const std::string fresh = SystemInfo::deviceUniqueIdentifier();
    EXPECT_TRUE(std::regex_match(fresh, std::regex("[0-9a-f]{32}"))) << fresh;
    // The replacement must also reach the file, or the next read would meet the garbled text
    // again.
    EXPECT_EQ(AppDataFolder::ReadAllText(SystemInfo::DEVICE_ID_FILE).value_or(""), fresh);
}

}  // namespace
}  // namespace engine
