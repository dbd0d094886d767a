// Prepares the store's review dialog ahead of time and launches it on request; when no prepared
// request is at hand, or the launch fails, the app's store page opens instead, so the player can
// always rate. A prepared request is used once.
#pragma once

#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/services/StoreReviewService.h"

namespace NimbrelFoundation::Util {

class InAppReviewService : public engine::Behaviour {
public:
    static constexpr const char* OBJECT_NAME = "InAppReviewService";

    // The service, created on a new persistent object when none exists. Main thread.
    static InAppReviewService* Instance();
    // The store page of this app, by the store's market link.
    static std::string StorePageUrl();

    // Prepares a new review request.
    void Initialize();
    // Waits for a preparation under way, then launches the review (or opens the store page).
    void StartReview();

    void Awake() override;
    void OnDestroy() override;
    bool UsesFrameCallbacks() const override { return false; }

private:
    engine::Routine Prepare();
    engine::Routine Launch();

    static inline engine::Ref<InAppReviewService> s_instance;

    std::optional<engine::ReviewInfo> _playReviewInfo;
    bool _requesting = false;
};

}  // namespace NimbrelFoundation::Util
