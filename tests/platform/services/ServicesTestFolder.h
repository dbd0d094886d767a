// A temporary app data folder and a fixed service clock and time zone for one test, with every
// service stand-in reset; everything is put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/net/Reachability.h"
#include "platform/services/AdNetworkService.h"
#include "platform/services/AdScreen.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/AttributionService.h"
#include "platform/services/ConsentService.h"
#include "platform/services/CrashReportService.h"
#include "platform/services/MediationNetworkService.h"
#include "platform/services/MessagingService.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/services/ServiceClock.h"
#include "platform/services/ServicesApp.h"
#include "platform/services/ServicesConfig.h"
#include "platform/services/ServicesHost.h"
#include "platform/services/StoreRecords.h"
#include "platform/services/StoreReviewService.h"
#include "platform/storage/AppDataFolder.h"
#include "support/TempDir.h"

namespace engine::services_test {

constexpr std::int64_t FIXED_TIME = 1700000000123;

// The set-up is in the constructor and destructor, so a derived fixture's constructor can already
// rely on it and its destructor still runs with it in place.
class ServicesTest : public ::testing::Test {
protected:
    ServicesTest() {
        // The root moves first, so the resets below already work against the temporary folder.
        AppDataFolder::SetRoot(_folder.path());
        ServiceClock::SetSource([this] { return _now.load(); });
        // The instant passed in is ignored: one offset applies to all times, so there are no
        // daylight-saving jumps.
        ServiceClock::SetUtcOffsetSource([this](std::int64_t) { return _utcOffsetSeconds.load(); });
        ResetStandIns();
    }
    ~ServicesTest() override {
        // This waits for the service thread while the clock sources still work. Afterwards no
        // running job can call a lambda whose fixture is being destroyed.
        ResetStandIns();
        Reachability::SetOverride(std::nullopt);
        AppDataFolder::SetRoot("");
        ServiceClock::SetSource(nullptr);
        ServiceClock::SetUtcOffsetSource(nullptr);
    }

    // Waits for the service thread, then forgets all that the stand-ins hold in memory.
    static void ResetStandIns() {
        AdNetworkService::ResetForTests();
        MediationNetworkService::ResetForTests();
        ConsentService::ResetForTests();
        AdScreen::SetPlayerClosesOverride(std::nullopt);
        ServicesHost::ResetForTests();
        RemoteConfigService::ResetForTests();
        ServicesApp::ResetForTests();
        MessagingService::ResetForTests();
        AttributionService::ResetForTests();
        CrashReportService::ResetForTests();
        StoreReviewService::ResetForTests();
        StoreRecords::Clear();
        AnalyticsService::ClearRecentRecords();
        AttributionService::ClearRecentRecords();
        // The next call to Current reads the configuration afresh from the data folder.
        ServicesConfig::ResetCurrent();
    }

    void SetNow(std::int64_t milliseconds) { _now = milliseconds; }
    void Advance(std::int64_t milliseconds) { _now += milliseconds; }
    // Fractions of an hour are allowed: 5.5 gives 19800 seconds.
    void SetUtcOffsetHours(double hours) { _utcOffsetSeconds = static_cast<std::int64_t>(hours * 3600); }
    static void SetOnline(bool online) {
        Reachability::SetOverride(online ? NetworkReachability::ReachableViaLocalAreaNetwork
                                         : NetworkReachability::NotReachable);
    }

    // A missing file reads as empty text, so callers cannot tell it from an empty one.
    std::string ReadText(const std::string& fileName) const {
        std::ifstream in(_folder.File(fileName), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::vector<std::string> ReadLines(const std::string& fileName) const {
        std::vector<std::string> lines;
        std::string text = ReadText(fileName);
        std::size_t start = 0;
        // Each pass takes the text up to the next newline and moves start just past it. For
        // "a\nb\n" that gives "a" and "b", with start ending at 4, the text's size.
        for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        // With "a\nb" start stops at 2 while the size is 3, so the unfinished "b" is reported and
        // left out of the result.
        EXPECT_EQ(start, text.size()) << "the file ends inside a line";
        return lines;
    }

    testsupport::TempDir _folder;
    // The clock and offset are atomic because the service thread may read them while the test
    // changes them.
    std::atomic<std::int64_t> _now{FIXED_TIME};
    std::atomic<std::int64_t> _utcOffsetSeconds{0};
};

}  // namespace engine::services_test
