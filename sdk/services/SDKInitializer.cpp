/*
 * Starts the services in Awake and the ads in Start. Awake initializes FirebaseManager first, then
 * gives it the remote-configuration defaults and the session text, and starts MMPManager last.
 * CountSession updates the stored counters and builds that text from them, so each call counts as
 * one more start.
 */
#include "sdk/services/SDKInitializer.h"

#include "platform/services/DateTime.h"
#include "sdk/ads/AdsMediationController.h"
#include "sdk/services/FirebaseManager.h"
#include "sdk/services/MMPManager.h"
#include "sdk/services/NDebug.h"
#include "sdk/services/RemoteConfigManager.h"
#include "sdk/services/SDKLogsPrefs.h"

using engine::DateTime;
using NimbrelFoundation::Firebase::FirebaseManager;

void SDKInitializer::Awake() {
    instance = this;
    FirebaseManager::Instance().Initialize(true);
    RemoteConfigManager::InitializeRemoteConfig();
    FirebaseManager::Instance().SetFirebaseProperty("session_id", CountSession());
    NimbrelFoundation::MMP::MMPManager::Instance().Initialize();
}

void SDKInitializer::Start() {
    if (auto* mediation = NimbrelFoundation::Ads::AdsMediationController::Instance()) {
        mediation->InitRewardedAds();
        mediation->InitInterstitial();
    }
}

std::string SDKInitializer::CountSession() {
    SDKLogsPrefs::SetSessionID(SDKLogsPrefs::SessionID() + 1);
    // The first-open time must be stored before the elapsed time is taken; the fallback for a
    // missing one is a day ago, which would make the first start day 1 instead of 0.
    if (SDKLogsPrefs::firstOpen()) {
        SDKLogsPrefs::SetFirstOpen(false);
        SDKLogsPrefs::SetFirstOpenTime(DateTime::Now());
    }
    const engine::TimeSpan elapsed = DateTime::Now() - SDKLogsPrefs::firstOpenTime();
    const int days = static_cast<int>(elapsed.TotalDays());
    // Compared before the new day number is stored, or the two would always match. The first start
    // gives "ss0:dfi0:d0"; a second one 50 hours later is day 2 and gives "ss1:dfi2:d1", and a
    // third within that same day leaves the last number at 1.
    if (SDKLogsPrefs::DayFromInstall() != days) SDKLogsPrefs::SetEngageDay(SDKLogsPrefs::EngageDay() + 1);
    SDKLogsPrefs::SetDayFromInstall(days);
    return NimbrelFoundation::Common::NDebug::Format("ss{0}:dfi{1}:d{2}", SDKLogsPrefs::SessionID(),
                                                     SDKLogsPrefs::DayFromInstall(),
                                                     SDKLogsPrefs::EngageDay());
}
