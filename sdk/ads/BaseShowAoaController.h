// Reusable app-open placement: never right after another full-screen ad (2 s), a will-show report,
// and one `_onAdClosed` per attempt whether an ad was shown or not.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/EditorEvent.h"

namespace NimbrelFoundation::Ads::Impl {

class BaseShowAoaController : public engine::Behaviour {
public:
    // An app-open ad waits this long after another full-screen ad.
    static constexpr std::int64_t MIN_MILLISECONDS_AFTER_FULLSCREEN = 2000;

    // Set from data.
    std::string _placement;
    engine::EditorEvent<> _onAdClosed;

    virtual bool ShouldShowAoa() const = 0;
    void ShowIfAvailable();
    void InvokeOnAdClosed();

    bool UsesFrameCallbacks() const override { return false; }
};

}  // namespace NimbrelFoundation::Ads::Impl
