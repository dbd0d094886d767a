// The service stand-ins in a temporary data folder with a fixed clock, and fresh SDK singletons.
#pragma once

#include "platform/net/Reachability.h"
#include "platform/services/ServicesTestFolder.h"
#include "sdk/services/FirebaseManager.h"
#include "sdk/services/MMPManager.h"

class SdkServicesTest : public engine::services_test::ServicesTest {
protected:
    SdkServicesTest() { ResetSingletons(); }
    ~SdkServicesTest() override {
        ResetSingletons();
        engine::Reachability::SetOverride(std::nullopt);
    }

    static void ResetSingletons() {
        NimbrelFoundation::Firebase::FirebaseManager::ResetInstanceForTests();
        NimbrelFoundation::MMP::MMPManager::ResetInstanceForTests();
    }

    static std::vector<engine::AnalyticsService::Record> Analytics() {
        return engine::AnalyticsService::RecentRecords();
    }

    static std::vector<std::string> AttributionTokens() {
        std::vector<std::string> tokens;
        for (const auto& record : engine::AttributionService::RecentRecords()) tokens.push_back(record.token);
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
};
