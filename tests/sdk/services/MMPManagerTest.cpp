// Attribution forwarding: a token reaches the attribution service, an empty one sends nothing.
#include <gtest/gtest.h>

#include "SdkServicesTest.h"
#include "platform/engine/Log.h"
#include "sdk/services/MMPManager.h"

namespace {

using NimbrelFoundation::MMP::MMPManager;
using MMPManagerTest = SdkServicesTest;

TEST_F(MMPManagerTest, ForwardsTokensAndSkipsEmptyOnes) {
    engine::LogCapture log;
    MMPManager::Instance().LogEvent("");
    MMPManager::Instance().LogEvent("ab12cd");
    EXPECT_EQ(AttributionTokens(), (std::vector<std::string>{"ab12cd"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0)
        << "an empty token is a switched-off event, not a fault";
}

}  // namespace
