// The game's start-up component: starts the analytics platform with messaging and the game's
// remote-configuration defaults, counts the session into the "session_id" user property, and
// starts attribution; before its first frame it has the mediation controller start rewarded and
// interstitial ads.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class SDKInitializer : public engine::Behaviour {
public:
    // The last created start-up component.
    static inline engine::Ref<SDKInitializer> instance;
    // Set by the main menu once its consent flow has finished.
    static inline bool isConsentStarted = false;

    void Awake() override;
    void Start() override;
    bool UsesFrameCallbacks() const override { return false; }

    // Counts this start in the stored session values and returns the "session_id" text,
    // "ss{session}:dfi{days from install}:d{engaged days}". Days are 24-hour periods from the first
    // start, not calendar days.
    static std::string CountSession();
};
