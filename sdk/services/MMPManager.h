// The SDK's door to the attribution service: forwards event tokens to it.
#pragma once

#include <atomic>
#include <mutex>
#include <string_view>

namespace NimbrelFoundation::MMP {

class MMPManager {
public:
    // Created on first use, from any thread, and kept for the whole process.
    static MMPManager& Instance();

    MMPManager(const MMPManager&) = delete;
    MMPManager& operator=(const MMPManager&) = delete;

    // Any thread. An empty token sends nothing, so an empty token in the app settings switches the
    // mirrored event off.
    void LogEvent(std::string_view eventName);

    // Tests only, with no other thread using the instance.
    static void ResetInstanceForTests();

private:
    MMPManager() = default;

    static std::atomic<MMPManager*> s_instance;
    static std::mutex s_lockObj;
};

}  // namespace NimbrelFoundation::MMP
