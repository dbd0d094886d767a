// Requests are numbered; each number may be launched once.
#include "platform/services/StoreReviewService.h"

#include <set>

#include "platform/net/Reachability.h"
#include "platform/services/ServicesConfig.h"
#include "platform/services/StoreRecords.h"

namespace engine {

namespace {
// Main thread only.
std::uint64_t s_lastId = 0;
// Ids handed out and not launched yet: a successful request inserts one, a launch removes it.
std::set<std::uint64_t> s_unused;
}  // namespace

ServiceTask<ReviewInfo> StoreReviewService::RequestReviewFlow() {
    ServiceTask<ReviewInfo> task;
    // Network state and configuration are read at the time of the call, so a change during the
    // latency does not affect this answer.
    const bool online = Reachability::Current() != NetworkReachability::NotReachable;
    const bool available = ServicesConfig::Current().storeReviewAvailable;
    ServicesHost::After(StoreRecords::LATENCY_SECONDS, [task, online, available] {
        if (!online || !available) {
            const char* reason = online ? "the store has no review to offer" : "the store cannot be reached";
            StoreRecords::Add("review_request_failed", reason);
            task.SetFaulted(reason);
            return;
        }
        // Incremented before use, so the first id is 1 and a default ReviewInfo, whose id is 0, is
        // never found in s_unused.
        const ReviewInfo info{++s_lastId};
        s_unused.insert(info.id);
        StoreRecords::Add("review_request");
        task.SetResult(info);
    });
    return task;
}

ServiceTask<> StoreReviewService::LaunchReviewFlow(const ReviewInfo& info) {
    ServiceTask<> task;
    ServicesHost::After(StoreRecords::LATENCY_SECONDS, [task, id = info.id] {
        // erase both tests and uses up the id: launching id 1 twice removes one element the first
        // time and none the second, which faults.
        if (s_unused.erase(id) == 0) {
            StoreRecords::Add("review_launch_failed", "the review request was used already");
            task.SetFaulted("the review request was used already");
            return;
        }
        StoreRecords::Add("review_dialog_shown");
        task.SetResult({});
    });
    return task;
}

void StoreReviewService::ResetForTests() {
    // s_lastId keeps counting, so a ReviewInfo kept from before the reset cannot match a later
    // request.
    s_unused.clear();
}

}  // namespace engine
