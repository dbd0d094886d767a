// Operating-system and machine texts from uname, os-release and the firmware tables; the random
// installation identifier.
#include "platform/device/SystemInfo.h"

#include <sys/utsname.h>

#include <fstream>
#include <random>

#include "platform/storage/AppDataFolder.h"

namespace engine {

namespace {

// Text of nothing but whitespace ends up empty: the first erase removes it all, and in the second
// npos + 1 wraps to 0, which is valid on an empty string.
std::string Trim(std::string s) {
    const char* space = " \t\r\n";
    s.erase(0, s.find_first_not_of(space));
    s.erase(s.find_last_not_of(space) + 1);
    return s;
}

// A missing or unreadable file gives an empty string, which deviceModel relies on for its
// fallback.
std::string FirstLine(const char* file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return Trim(line);
}

std::string DistributionName() {
    std::ifstream in("/etc/os-release");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
        // 12 is the length of "PRETTY_NAME=". Quotes are removed only as a matching pair, and
        // escapes inside them stay as written.
        std::string value = Trim(line.substr(12));
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return {};
}

// Uppercase digits are refused too; deviceUniqueIdentifier replaces any stored text that fails
// this test.
bool IsDeviceId(const std::string& s) {
    if (s.size() != SystemInfo::DEVICE_ID_LENGTH) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Each draw supplies up to eight digits, lowest four bits first, so 32 digits take four draws. A
// draw ending in 0x1a adds 'a', then '1'.
std::string NewDeviceId() {
    static constexpr char HEX[] = "0123456789abcdef";
    std::random_device random;
    std::string id;
    while (id.size() < SystemInfo::DEVICE_ID_LENGTH) {
        unsigned value = random();
        for (int i = 0; i < 8 && id.size() < SystemInfo::DEVICE_ID_LENGTH; ++i, value >>= 4)
            id.push_back(HEX[value & 0xF]);
    }
    return id;
}

}  // namespace

const std::string& SystemInfo::operatingSystem() {
    // Built once on the first call and kept for the run, so the files and uname aren't read again.
    static const std::string text = [] {
        utsname u{};
        std::string s = uname(&u) == 0 ? std::string(u.sysname) + " " + u.release : std::string("Unknown");
        if (std::string distribution = DistributionName(); !distribution.empty()) s += " " + distribution;
        return s;
    }();
    return text;
}

const std::string& SystemInfo::deviceModel() {
    static const std::string text = [] {
        const std::string vendor = FirstLine("/sys/devices/virtual/dmi/id/sys_vendor");
        const std::string product = FirstLine("/sys/devices/virtual/dmi/id/product_name");
        // The outer trim removes the joining space when either part is missing, and leaves an
        // empty string when both are, which selects the uname fallback.
        std::string model = Trim(vendor + " " + product);
        if (!model.empty()) return model;
        utsname u{};
        return uname(&u) == 0 ? std::string(u.machine) : std::string("Unknown");
    }();
    return text;
}

std::string SystemInfo::deviceUniqueIdentifier() {
    const std::filesystem::path root = AppDataFolder::Root();
    // The cached value belongs to one data folder. If the root changes, the identifier is read or
    // made anew there.
    if (!s_deviceId.empty() && root == s_deviceIdRoot) return s_deviceId;
    std::string stored = Trim(AppDataFolder::ReadAllText(DEVICE_ID_FILE).value_or(""));
    if (!IsDeviceId(stored)) {
        stored = NewDeviceId();
        AppDataFolder::WriteAllText(DEVICE_ID_FILE, stored);
    }
    // Cached whether or not the write succeeded, so a folder that can't be written still gives one
    // stable value while the root stays the same.
    s_deviceId = stored;
    s_deviceIdRoot = root;
    return s_deviceId;
}

}  // namespace engine
