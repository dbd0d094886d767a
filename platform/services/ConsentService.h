// Stand-in for the consent platform: a consent-information update, then the consent form where the
// device's region requires it (services.json, "consent"). Both answer on the main thread with an
// error or none; the form is shown by the ad screen, where the player answers it (or, with no
// window, it answers itself).
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace engine {

struct ConsentError {
    int code = 0;
    std::string message;
};

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

class ConsentService {
public:
    // How long the update takes.
    static constexpr double UPDATE_SECONDS = 0.2;

    using Completion = std::function<void(const std::optional<ConsentError>&)>;

    ConsentService() = delete;

    // Main thread. Learns whether the region requires consent; fails while offline or as configured.
    static void RequestConsentInfoUpdate(bool tagForUnderAgeOfConsent, Completion onDone);
    // Main thread. Shows the form when consent is required and not yet given; completes when it is
    // answered, at once when no form is needed.
    static void LoadAndShowConsentFormIfRequired(Completion onDone);

    static ConsentStatus Status();
    static bool TaggedUnderAgeOfConsent();
    // Whether the last answer agreed to personalised ads.
    static bool Consented();
    // How many times the form was put on screen.
    static int FormsShown();

    static void ResetForTests();
};

}  // namespace engine
