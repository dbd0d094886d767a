// The "ad break" overlay shown for a moment before an interstitial. It is made from its template on
// first use (portrait or landscape by the screen's shape at that moment) and afterwards only
// switched on and off.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class NBLAdBreakPanel : public engine::Behaviour {
public:
    static constexpr const char* AD_BREAK_PORTRAIT_PATH = "Prefabs/NBLAdBreakPortrait";
    static constexpr const char* AD_BREAK_LANDSCAPE_PATH = "Prefabs/NBLAdBreakLandscape";

    static inline engine::Ref<NBLAdBreakPanel> s_Instance;

    static void Show();
    static void Hide();

    void Awake() override;
    void OnDestroy() override;
    bool UsesFrameCallbacks() const override { return false; }
};
