// Stand-in for the app store's in-app review: a review request is prepared ahead of time and can
// launch the review dialog once. Whether the store prepares one comes from services.json.
#pragma once

#include <cstdint>

#include "platform/services/ServiceTask.h"

namespace engine {

struct ReviewInfo {
    std::uint64_t id = 0;
};

class StoreReviewService {
public:
    StoreReviewService() = delete;

    // Main thread. Answers on the main thread after the store's latency; faulted while offline or
    // when the store prepares no review.
    static ServiceTask<ReviewInfo> RequestReviewFlow();
    // Main thread. Shows the dialog; a request used before, or one the store never gave, ends
    // faulted.
    static ServiceTask<> LaunchReviewFlow(const ReviewInfo& info);

    static void ResetForTests();
};

}  // namespace engine
