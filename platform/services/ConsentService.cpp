/*
 * Keeps the consent state of the running process and moves it along through two delayed steps. The
 * information update sets the status to required or not required; the form step then presents a
 * form only if the status is required, and the player's answer makes it obtained. Each step reads
 * its configuration when called but looks at the shared status when its delay ends. The state has
 * no lock, so it relies on the main thread.
 */
#include "platform/services/ConsentService.h"

#include <utility>

#include "platform/net/Reachability.h"
#include "platform/services/AdScreen.h"
#include "platform/services/ServicesConfig.h"
#include "platform/services/ServicesHost.h"

namespace engine {

namespace {

// Main thread only.
ConsentStatus s_status = ConsentStatus::Unknown;
bool s_underAge = false;
bool s_consented = false;
int s_formsShown = 0;

}  // namespace

void ConsentService::RequestConsentInfoUpdate(bool tagForUnderAgeOfConsent, Completion onDone) {
    const ConsentConfig config = ServicesConfig::Current().consent;
    // The network is looked at now, not when the delay ends, so going online in between does not
    // rescue this update.
    const bool online = Reachability::Current() != NetworkReachability::NotReachable;
    s_underAge = tagForUnderAgeOfConsent;
    // Once at start-up, with the consent settings along: in a std::function.
    std::function<void()> update = [config, online, onDone = std::move(onDone)] {
        std::optional<ConsentError> error;
        // Being offline takes precedence over a configured error, so one update reports at most
        // one of them.
        if (!online)
            error = ConsentError{2, "the consent service cannot be reached"};
        else if (!config.updateError.empty())
            error = ConsentError{1, config.updateError};
        // An answer already given survives later updates, and a failed update leaves the status as
        // it was.
        if (!error && s_status != ConsentStatus::Obtained)
            s_status = config.regionRequiresConsent ? ConsentStatus::Required : ConsentStatus::NotRequired;
        if (onDone) onDone(error);
    };
    ServicesHost::After(UPDATE_SECONDS, std::move(update));
}

void ConsentService::LoadAndShowConsentFormIfRequired(Completion onDone) {
    const ConsentConfig config = ServicesConfig::Current().consent;
    std::function<void()> show = [config, onDone = std::move(onDone)]() mutable {
        // Unknown counts as no form needed too, so calling this before a successful update
        // completes without an error and without a form.
        if (s_status != ConsentStatus::Required) {
            if (onDone) onDone(std::nullopt);
            return;
        }
        if (!config.formError.empty()) {
            if (onDone) onDone(ConsentError{3, config.formError});
            return;
        }
        // Captures a copy of onDone, because the original is still needed below if the form cannot
        // be presented.
        auto answered = [onDone](bool consented) {
            s_consented = consented;
            s_status = ConsentStatus::Obtained;
            if (onDone) onDone(std::nullopt);
        };
        if (!AdScreen::PresentConsentForm(answered)) {
            if (onDone) onDone(ConsentError{4, "the consent form cannot be shown now"});
            return;
        }
        // Counted only after the screen accepted the form; a refused one has returned above.
        ++s_formsShown;
    };
    ServicesHost::After(UPDATE_SECONDS, std::move(show));
}

ConsentStatus ConsentService::Status() {
    return s_status;
}

bool ConsentService::TaggedUnderAgeOfConsent() {
    return s_underAge;
}

bool ConsentService::Consented() {
    return s_consented;
}

int ConsentService::FormsShown() {
    return s_formsShown;
}

void ConsentService::ResetForTests() {
    s_status = ConsentStatus::Unknown;
    s_underAge = false;
    s_consented = false;
    s_formsShown = 0;
}

}  // namespace engine
