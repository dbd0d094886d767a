// The SDK's door to Firebase. Analytics events, user properties and the user id made before Firebase
// is usable are queued in memory and sent, in the order they were made, once it is.
#pragma once

#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/services/FirebaseEvent.h"
#include "sdk/services/FirebaseProperty.h"

namespace NimbrelFoundation::Firebase {

class FirebaseManager {
public:
    // Created on first use, from any thread, and kept for the whole process.
    static FirebaseManager& Instance();

    FirebaseManager(const FirebaseManager&) = delete;
    FirebaseManager& operator=(const FirebaseManager&) = delete;

    // Any thread. Each call is either sent at once or queued and sent exactly once later.
    void LogFirebaseEvent(std::string eventName, std::vector<Parameter> parameters);
    void SetFirebaseProperty(std::string name, std::string value);
    // Before Firebase is usable only the last id given is kept.
    void SetFirebaseUserId(std::string userId);

    bool IsInitialized() const;

    // The successful end of the dependency check: from now on everything is sent at once. The
    // queued events go out first, then the queued properties, then the kept user id if any. Later
    // calls do nothing.
    void MarkInitialized();

    // Drops the instance with everything queued; the next Instance() starts afresh. Tests only,
    // with no other thread using the instance.
    static void ResetInstanceForTests();

private:
    FirebaseManager() = default;

    static std::atomic<FirebaseManager*> s_instance;
    static std::mutex s_lockObj;

    // Guards the flag together with the queues, so nothing slips between the check and the queue.
    mutable std::mutex _analyticsLock;
    bool _isInitialized = false;
    std::deque<FirebaseEvent> queuedEvents;
    std::deque<FirebaseProperty> queuedProperties;
    std::string _userId;
};

}  // namespace NimbrelFoundation::Firebase
