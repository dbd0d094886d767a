// The home screen's actions: play, settings, share and rate, the hints in hand, and the consent
// flow the first time the home screen starts in a run.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine {
class Text;
}
namespace NimbrelFoundation::Util {
class InAppReviewController;
}

class IW5_MainMenu : public engine::Behaviour {
public:
    static constexpr const char* REF_HINT = "hintCount";
    static constexpr const char* STORE_PAGE_URL_PREFIX = "https://play.google.com/store/apps/details?id=";

    // Set from data.
    engine::Ref<engine::Text> hintCount;
    engine::Ref<NimbrelFoundation::Util::InAppReviewController> inappReviewController;

    void OpenPlay();
    void OpenSettings();
    void OpenShare();
    void OpenRate();

    void OnEnable() override;
    void Start() override;
    bool UsesFrameCallbacks() const override { return false; }
};
