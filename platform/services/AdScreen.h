// What the stand-in ad networks put on the screen: one persistent canvas above every scene that
// shows the full-screen ad being played (the network's name, a countdown, then a close button),
// the consent form, and the banner and MREC views that are loaded and not hidden. In a window the
// player closes ads and answers the form; in headless runs and tests an ad closes itself when its
// countdown ends and the form answers itself, so scripts pass through.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/services/AdNetworkService.h"

namespace engine {

class GameObject;
class Image;
class Text;
class Button;

class AdScreen : public Behaviour {
public:
    static constexpr const char* OBJECT_NAME = "AdScreen";
    // Above every canvas of the game.
    static constexpr int SORTING_ORDER = 30000;
    // A form on screen answers itself after this long when nobody can press it.
    static constexpr double FORM_AUTO_ANSWER_SECONDS = 1.0;

    struct Presentation {
        std::string network;
        AdFormat format = AdFormat::Interstitial;
        // Real seconds before the ad may be closed.
        double seconds = 5;
        bool pauseGame = false;
        std::function<void()> onCountdownEnded;
        std::function<void()> onDismissed;
    };

    // Main thread: the screen object of the running engine, made on first use.
    static AdScreen* Ensure();
    // Main thread. False when a full-screen ad or the form is up already.
    static bool Present(Presentation presentation);
    static bool PresentConsentForm(std::function<void(bool consented)> onAnswered);
    static bool IsShowingFullscreen();
    static bool IsShowingConsentForm();
    // Seconds left on the countdown of the ad on screen; 0 when none.
    static double SecondsLeft();
    // The close button, as the player presses it: closes the ad once its countdown has ended.
    static bool PressClose();
    // The form's buttons.
    static bool AnswerConsentForm(bool consented);

    // Whether the player closes ads and answers forms: true while the game draws into a window.
    static bool PlayerCloses();
    // Tests and demos; none goes back to the window rule.
    static void SetPlayerClosesOverride(std::optional<bool> value);

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void BuildFullscreen();
    void BuildConsentForm();
    void ShowPresentation();
    void Dismiss();
    void FinishCountdown();
    void RefreshCountdownText();
    void SyncBanners();

    static inline Ref<AdScreen> s_instance;
    static inline std::optional<bool> s_playerClosesOverride;

    std::optional<Presentation> _presentation;
    double _secondsLeft = 0;
    bool _countdownEnded = false;
    float _savedTimeScale = 1;
    bool _pausedGame = false;
    int _shownSecond = -1;

    std::function<void(bool)> _onConsentAnswered;
    double _formSeconds = 0;

    Ref<GameObject> _fullscreen;
    Ref<Image> _creative;
    Ref<Text> _networkLabel;
    Ref<Text> _creativeTitle;
    Ref<Text> _creativeBody;
    Ref<Text> _rewardLabel;
    Ref<GameObject> _countdown;
    Ref<Text> _countdownText;
    Ref<GameObject> _closeButton;
    Ref<GameObject> _consentForm;
    Ref<GameObject> _bannerLayer;

    std::uint64_t _viewsVersion = 0;
    std::map<std::uint64_t, Ref<GameObject>> _bannerObjects;
};

}  // namespace engine
