/*
 * Forwards both calls to the shared review service, and does nothing when Instance() gives null
 * because no engine exists.
 */
#include "sdk/services/InAppReviewController.h"

#include "sdk/services/InAppReviewService.h"

namespace NimbrelFoundation::Util {

void InAppReviewController::Start() {
    if (InAppReviewService* service = InAppReviewService::Instance()) service->Initialize();
}

void InAppReviewController::StartReview() {
    if (InAppReviewService* service = InAppReviewService::Instance()) service->StartReview();
}

}  // namespace NimbrelFoundation::Util
