// The service stand-ins in a temporary data folder with a settable clock, a settings store there,
// fresh SDK singletons and, on demand, an engine whose frames drive the services.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/net/Reachability.h"
#include "platform/services/ServiceThread.h"
#include "platform/services/ServicesTestFolder.h"
#include "platform/storage/KeyValueStore.h"
#include "sdk/services/FirebaseManager.h"
#include "sdk/services/MMPManager.h"
#include "sdk/services/NimbrelAppSettingUtils.h"
#include "sdk/services/NimbrelAppSettingsLoader.h"
#include "sdk/services/NimbrelSDK.h"
#include "sdk/services/SDKInitializer.h"
#include "support/TempDir.h"

class SdkServicesTest : public engine::services_test::ServicesTest {
protected:
    static constexpr float FRAME = 1.0f / 64.0f;

    SdkServicesTest() {
        engine::KeyValueStore::SetDefaultPath(_folder.File("settings.db"));
        SetOnline(true);
        ResetSingletons();
        NimbrelFoundation::Config::NimbrelAppSettingsLoader::SetAppSettings(TestAppSettings());
    }
    ~SdkServicesTest() override {
        _engine.reset();
        ResetStandIns();
        ResetSingletons();
        NimbrelFoundation::Config::NimbrelAppSettingsLoader::SetAppSettings(std::nullopt);
        engine::KeyValueStore::CloseDefault();
        engine::KeyValueStore::SetDefaultPath("");
    }

    static void ResetSingletons() {
        NimbrelFoundation::Firebase::FirebaseManager::ResetInstanceForTests();
        NimbrelFoundation::MMP::MMPManager::ResetInstanceForTests();
        NimbrelFoundation::NimbrelSDK::ResetForTests();
        NimbrelFoundation::Config::NimbrelAppSettingUtils::ResetForTests();
        SDKInitializer::isConsentStarted = false;
    }

    // A record with a token in every attribution field the tests look at.
    static NimbrelFoundation::Config::NimbrelAppSettings TestAppSettings() {
        NimbrelFoundation::Config::NimbrelAppSettings settings;
        settings.AndroidAppSecret = "test-secret";
        settings.AndroidAdjustToken = "apptoken0001";
        settings.AndroidWillShowInterstitialEventToken = "wsi001";
        settings.AndroidWillShowRewardedEventToken = "wsr001";
        settings.AndroidAoaShowSuccessEventToken = "aoa001";
        settings.AndroidBannerShowSuccessEventToken = "ban001";
        settings.AndroidCollapBannerShowSuccessEventToken = "col001";
        settings.AndroidMrecShowSuccessEventToken = "mre001";
        settings.AndroidInterShowSuccessEventToken = "int001";
        settings.AndroidRewardedShowSuccessEventToken = "rew001";
        settings.AndroidNativeShowSuccessEventToken = "nat001";
        settings.runtimeCodeAndroid = "k3y!";
        return settings;
    }

    static NimbrelFoundation::Config::NimbrelAppSettings& Settings() {
        return NimbrelFoundation::Config::NimbrelAppSettingsLoader::AppSettings();
    }

    engine::Engine& Engine() {
        if (!_engine) _engine = std::make_unique<engine::Engine>(engine::EngineConfig{_assets.path()});
        return *_engine;
    }

    // One frame after the service thread has settled, so whatever it handed back is delivered in
    // this frame.
    void Step(float dt = FRAME) {
        engine::ServiceThread::WaitIdle();
        Engine().Frame(dt);
    }
    void Steps(int frames, float dt = FRAME) {
        for (int i = 0; i < frames; ++i) Step(dt);
    }
    // Frames until `done`, at most `maxFrames`; false when it never came true. Waits a little
    // between frames for work outside the frame loop (HTTP transfers).
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 2000, float dt = FRAME) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step(dt);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return done();
    }

    static std::vector<engine::AnalyticsService::Record> Analytics() {
        return engine::AnalyticsService::RecentRecords();
    }

    static std::vector<std::string> AttributionTokens() {
        std::vector<std::string> tokens;
        for (const auto& record : engine::AttributionService::RecentRecords())
            if (record.type == engine::AttributionService::RecordType::Event) tokens.push_back(record.token);
        return tokens;
    }

    // "event:name", "property:name=value" or "user:id" per record, for comparing whole sequences.
    static std::vector<std::string> AnalyticsSummary() {
        std::vector<std::string> summary;
        for (const auto& record : Analytics()) {
            switch (record.type) {
                case engine::AnalyticsService::RecordType::Event:
                    summary.push_back("event:" + record.name);
                    break;
                case engine::AnalyticsService::RecordType::UserProperty:
                    summary.push_back("property:" + record.name + "=" + record.value);
                    break;
                case engine::AnalyticsService::RecordType::UserId:
                    summary.push_back("user:" + record.value);
                    break;
            }
        }
        return summary;
    }

    testsupport::TempDir _assets;
    std::unique_ptr<engine::Engine> _engine;
};
