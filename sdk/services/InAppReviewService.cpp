// Awaited waits and routines are named locals: g++ 12 destroys a temporary in a co_await operand
// twice when it owns heap memory.
#include "sdk/services/InAppReviewService.h"

#include "platform/device/Application.h"
#include "platform/engine/Engine.h"

namespace NimbrelFoundation::Util {

InAppReviewService* InAppReviewService::Instance() {
    if (InAppReviewService* existing = s_instance.Get()) return existing;
    if (!engine::Engine::Exists()) return nullptr;
    engine::GameObject* object = engine::Engine::Current().CreateGameObject(OBJECT_NAME);
    // s_instance is not assigned here: Awake registers the new component, and later calls then
    // take the early return above.
    return object->AddComponent<InAppReviewService>();
}

std::string InAppReviewService::StorePageUrl() {
    return "market://details?id=" + engine::Application::identifier();
}

void InAppReviewService::Awake() {
    s_instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void InAppReviewService::OnDestroy() {
    // If a second component has woken since, the reference points to that one and must survive
    // this destruction.
    if (s_instance.Get() == this) s_instance.Reset();
}

void InAppReviewService::Initialize() {
    StartCoroutine(Prepare());
}

void InAppReviewService::StartReview() {
    StartCoroutine(Launch());
}

engine::Routine InAppReviewService::Prepare() {
    // Raised before the first wait, so that a Launch running meanwhile holds back until the answer
    // is in.
    _requesting = true;
    const auto request = engine::StoreReviewService::RequestReviewFlow();
    const engine::WaitUntil answered{[request] { return request.IsCompleted(); }};
    co_await answered;
    // A failed request leaves an earlier unused result in place, which Launch can still use.
    if (request.IsCompletedSuccessfully()) _playReviewInfo = request.Result();
    // Lowered on failure too; otherwise Launch would wait forever.
    _requesting = false;
}

engine::Routine InAppReviewService::Launch() {
    const engine::WaitWhile preparing{[this] { return _requesting; }};
    co_await preparing;
    if (!_playReviewInfo) {
        engine::Application::OpenURL(StorePageUrl());
        co_return;
    }
    const auto launch = engine::StoreReviewService::LaunchReviewFlow(*_playReviewInfo);
    const engine::WaitUntil ended{[launch] { return launch.IsCompleted(); }};
    co_await ended;
    // Dropped whether or not the launch succeeded, so another StartReview without a new Initialize
    // opens the store page.
    _playReviewInfo.reset();
    if (!launch.IsCompletedSuccessfully()) engine::Application::OpenURL(StorePageUrl());
}

}  // namespace NimbrelFoundation::Util
