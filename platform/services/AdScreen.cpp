// The overlay is built once, in code, and only switched on and off; banner views are rebuilt only
// when the set of visible views changes, so a frame with nothing new costs a version check.
#include "platform/services/AdScreen.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Screen.h"
#include "platform/render/SdlWindowBackend.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine {

namespace {

// Puts ads on one canvas: a full-screen ad with a countdown, a consent form and banner views.
// Present stores a Presentation and shows it, Update runs the countdown down, and FinishCountdown
// swaps the ring for the close button. Dismiss then hides the layer and reports back, called
// through PressClose when a player closes ads and directly by FinishCountdown otherwise.
// _presentation and _onConsentAnswered double as the busy flags, so an ad and the form are not
// accepted on top of each other. Banners follow a separate path, from AdNetworkService through
// LateUpdate.
constexpr Color BACKDROP = Color::Hex(0x14171C);
constexpr Color PANEL_TEXT = Color::Hex(0xF4F1EA);
constexpr Color MUTED_TEXT = Color::Hex(0xA9B0BA);
constexpr Color BADGE = Color::Hex(0xFFC83D);
constexpr Color INK = Color::Hex(0x33302E);

// A name that matches neither comparison falls through to the last colour, so an unknown network
// still gets a card. The match is case-sensitive.
Color NetworkColor(const std::string& network) {
    if (network == "admob") return Color::Hex(0x2F9E63);
    if (network == "yandex") return Color::Hex(0xE0533D);
    return Color::Hex(0x3B6FD8);
}

// t is the share of white mixed in: 0 keeps c, while 0.86 leaves only a pale tint of it.
Color Lighter(Color c, float t) {
    return Color::Lerp(c, Color::white(), t);
}

const char* FormatTitle(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "Interstitial";
        case AdFormat::Rewarded:
            return "Rewarded video";
        case AdFormat::RewardedInterstitial:
            return "Rewarded interstitial";
        case AdFormat::AppOpen:
            return "App-open ad";
        case AdFormat::Banner:
            return "Banner";
        case AdFormat::Mrec:
            return "Medium rectangle";
    }
    // Reached only by a value outside the listed formats. Leaving out a default label lets
    // compilers warn when a new format has no title.
    return "Ad";
}

bool IsRewarded(AdFormat format) {
    return format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;
}

// Both anchors are the same point, so the element does not stretch with its parent and sizeDelta
// is its real size. The position runs from the anchor to the pivot, with y growing upwards: anchor
// and pivot {1, 1} at {-48, -44} put the top right corner 48 left of and 44 below the parent's.
RectTransform* Element(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pivot,
                       Vector2 position, Vector2 size) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = pivot;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
}

// Decorative panels leave catchesPointer off; backdrops, buttons and banner frames turn it on. A
// radius of half the height rounds the ends fully, as with 56 on a 112 square.
Image* Panel(RectTransform* rt, Color color, float radius = 0, bool catchesPointer = false) {
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->color = color;
    image->cornerRadius = radius;
    image->raycastTarget = catchesPointer;
    return image;
}

Text* Label(RectTransform* rt, const std::string& text, int size, Color color, bool bold = false,
            TextAnchor alignment = TextAnchor::MiddleCenter) {
    auto* label = rt->gameObject()->AddComponent<Text>();
    label->text = text;
    label->fontSize = size;
    label->color = color;
    label->bold = bold;
    label->alignment = alignment;
    label->raycastTarget = false;
    return label;
}

// The small "Ad" mark every ad carries.
void Badge(Transform* parent, Vector2 anchor, Vector2 pivot, Vector2 position, float scale) {
    // Scale applies to the box, corner radius and font but not to the position, which stays in the
    // parent's units. At 0.5 the mark is 42 by 26 with a font size of 17.
    RectTransform* badge = Element("AdBadge", parent, anchor, pivot, position, {84 * scale, 52 * scale});
    Panel(badge, BADGE, 12 * scale);
    RectTransform* text = Element("Text", badge, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {84 * scale, 52 * scale});
    Label(text, "Ad", static_cast<int>(34 * scale), INK, true);
}

// Adds only the press handling. Callers first put a pointer-catching Panel on the same object,
// which gives the button its pressable area.
Button* AddButton(RectTransform* rt, std::function<void()> onClick) {
    auto* button = rt->gameObject()->AddComponent<Button>();
    button->onClick.AddListener(std::move(onClick));
    return button;
}

}  // namespace

AdScreen* AdScreen::Ensure() {
    if (AdScreen* existing = s_instance.Get()) return existing;
    // With no engine there is nothing to attach to, so callers must expect null; Present and
    // PresentConsentForm turn it into false.
    if (!Engine::Exists()) return nullptr;
    RectTransform* root = RectTransform::Create(OBJECT_NAME);
    root->Stretch();
    return root->gameObject()->AddComponent<AdScreen>();
}

// The override wins, then the type of the render backend decides. A missing engine or render
// module counts as no player, so ads and forms finish by themselves. An ad asks this once, as its
// countdown ends, while an open form asks on each Update.
bool AdScreen::PlayerCloses() {
    if (s_playerClosesOverride) return *s_playerClosesOverride;
    if (!Engine::Exists()) return false;
    const auto* render = Engine::Current().GetModule<RenderModule>();
    return render && dynamic_cast<const SdlWindowBackend*>(&render->backend()) != nullptr;
}

void AdScreen::SetPlayerClosesOverride(std::optional<bool> value) {
    s_playerClosesOverride = value;
}

void AdScreen::Awake() {
    // A second instance removes its whole object and returns before it builds anything, leaving
    // the registered one in charge.
    if (s_instance && s_instance.Get() != this) {
        Destroy(gameObject());
        return;
    }
    s_instance = this;
    // An ad in progress holds callbacks and a saved time scale, so the object has to outlive a
    // scene change.
    DontDestroyOnLoad(gameObject());
    // SyncBanners looks this canvas up again for its scale factor and draws no banners without it.
    auto* canvas = gameObject()->AddComponent<Canvas>();
    canvas->sortingOrder = SORTING_ORDER;
    gameObject()->AddComponent<CanvasScaler>();
    // Banners lie under the full-screen layers.
    RectTransform* banners = RectTransform::Create("Banners", transform());
    banners->Stretch();
    _bannerLayer = banners->gameObject();
    BuildFullscreen();
    BuildConsentForm();
}

void AdScreen::OnDestroy() {
    // A rejected duplicate is destroyed too; without the comparison it would unregister the live
    // screen.
    if (s_instance.Get() == this) s_instance.Reset();
}

// Lays out the ad layer with placeholder texts and keeps references to just those parts that later
// change per ad or per second.
void AdScreen::BuildFullscreen() {
    RectTransform* root = RectTransform::Create("Fullscreen", transform());
    root->Stretch();
    // Catches the pointer across the whole screen so that presses do not reach the game
    // underneath.
    Panel(root, BACKDROP, 0, true);
    _fullscreen = root->gameObject();

    Badge(root, {0, 1}, {0, 1}, {48, -56}, 1.0f);
    RectTransform* network = Element("Network", root, {0, 1}, {0, 1}, {156, -50}, {700, 64});
    _networkLabel = Label(network, "", 40, PANEL_TEXT, true, TextAnchor::MiddleLeft);

    // Countdown ring, replaced by the close button once it has run out.
    RectTransform* countdown = Element("Countdown", root, {1, 1}, {1, 1}, {-48, -44}, {112, 112});
    Image* ring = Panel(countdown, Color(1, 1, 1, 0.1f), 56);
    ring->outlineColor = Color(1, 1, 1, 0.85f);
    ring->outlineWidth = 6;
    _countdown = countdown->gameObject();
    RectTransform* number = Element("Seconds", countdown, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {112, 112});
    _countdownText = Label(number, "5", 52, PANEL_TEXT, true);

    // Same anchor, offset and size as the countdown ring, so the button appears exactly where the
    // ring was.
    RectTransform* close = Element("Close", root, {1, 1}, {1, 1}, {-48, -44}, {112, 112});
    Panel(close, Color(1, 1, 1, 0.92f), 56, true);
    RectTransform* cross = Element("Icon", close, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {56, 56});
    auto* icon = cross->gameObject()->AddComponent<Image>();
    icon->sprite = "icon_close";
    icon->color = INK;
    icon->raycastTarget = false;
    // Goes through the static PressClose and captures nothing, so a real press and a scripted one
    // pass the same countdown check.
    AddButton(close, [] { PressClose(); });
    _closeButton = close->gameObject();

    // The advertisement itself: a card in the network's colour.
    RectTransform* card = Element("Creative", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {900, 1180});
    _creative = Panel(card, NetworkColor(""), 48);
    RectTransform* art = Element("Art", card, {0.5f, 1}, {0.5f, 1}, {0, -90}, {560, 560});
    auto* artImage = art->gameObject()->AddComponent<Image>();
    artImage->sprite = "ad_creative";
    artImage->preserveAspect = true;
    artImage->raycastTarget = false;
    RectTransform* title = Element("Title", card, {0.5f, 0}, {0.5f, 0}, {0, 400}, {800, 110});
    _creativeTitle = Label(title, "Your game here", 72, Color::white(), true);
    RectTransform* body = Element("Body", card, {0.5f, 0}, {0.5f, 0}, {0, 280}, {780, 120});
    _creativeBody = Label(body, "", 38, Lighter(NetworkColor(""), 0.8f));
    RectTransform* cta = Element("Install", card, {0.5f, 0}, {0.5f, 0}, {0, 96}, {520, 132});
    // Part of the picture only: it has no Button and does not catch the pointer.
    Panel(cta, Color::white(), 66);
    RectTransform* ctaText = Element("Text", cta, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {520, 132});
    Label(ctaText, "Install", 52, INK, true);

    RectTransform* reward = Element("Reward", root, {0.5f, 0}, {0.5f, 0}, {0, 150}, {960, 80});
    _rewardLabel = Label(reward, "", 42, BADGE, true);
    RectTransform* note = Element("Note", root, {0.5f, 0}, {0.5f, 0}, {0, 70}, {960, 60});
    Label(note, "Advertisement", 32, MUTED_TEXT);

    root->gameObject()->SetActive(false);
}

void AdScreen::BuildConsentForm() {
    RectTransform* root = RectTransform::Create("ConsentForm", transform());
    root->Stretch();
    // Translucent, so the game stays visible behind the form, yet it still takes the presses meant
    // for it.
    Panel(root, Color(0.05f, 0.06f, 0.08f, 0.72f), 0, true);
    RectTransform* card = Element("Card", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {920, 900});
    Image* cardImage = Panel(card, Color::Hex(0xFBF8F2), 44);
    cardImage->outlineColor = INK;
    cardImage->outlineWidth = 6;
    RectTransform* title = Element("Title", card, {0.5f, 1}, {0.5f, 1}, {0, -70}, {800, 100});
    Label(title, "Your privacy", 64, INK, true);
    RectTransform* body = Element("Body", card, {0.5f, 1}, {0.5f, 1}, {0, -190}, {800, 300});
    Label(body,
          "We and our partners use data from your device to show ads that suit you and to measure "
          "them. You can agree, or choose ads that are not personalised. You can change your "
          "choice at any time in the settings.",
          38, Color::Hex(0x55514D), false, TextAnchor::UpperCenter);
    RectTransform* agree = Element("Consent", card, {0.5f, 0}, {0.5f, 0}, {0, 230}, {720, 130});
    Panel(agree, Color::Hex(0x3B6FD8), 65, true);
    Label(Element("Text", agree, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {720, 130}), "Consent", 50, Color::white(),
          true);
    // Both buttons end in AnswerConsentForm, which hides the form before handing over the choice.
    AddButton(agree, [] { AnswerConsentForm(true); });
    RectTransform* decline = Element("DoNotConsent", card, {0.5f, 0}, {0.5f, 0}, {0, 80}, {720, 110});
    Panel(decline, Color::Hex(0xE9E4DA), 55, true);
    Label(Element("Text", decline, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {720, 110}), "Do not consent", 44, INK);
    AddButton(decline, [] { AnswerConsentForm(false); });
    _consentForm = root->gameObject();
    root->gameObject()->SetActive(false);
}

bool AdScreen::Present(Presentation presentation) {
    AdScreen* screen = Ensure();
    // A refusal drops the presentation without running either callback, so the caller has to act
    // on the false.
    if (!screen || screen->_presentation || screen->_onConsentAnswered) return false;
    screen->_presentation = std::move(presentation);
    // With zero seconds and no player to close it, the ad is already dismissed when this returns;
    // true means it was accepted, not that it is still up.
    screen->ShowPresentation();
    return true;
}

void AdScreen::ShowPresentation() {
    const Presentation& p = *_presentation;
    _secondsLeft = std::max(0.0, p.seconds);
    _countdownEnded = false;
    // No remaining time gives -1, so the refresh below rewrites the labels even if the previous ad
    // ended on the same number.
    _shownSecond = -1;
    const Color color = NetworkColor(p.network);
    if (auto* creative = _creative.Get()) creative->color = color;
    if (auto* label = _networkLabel.Get()) label->text = p.network + "  ·  " + FormatTitle(p.format);
    if (auto* title = _creativeTitle.Get()) title->text = "Your next favourite game";
    if (auto* body = _creativeBody.Get()) {
        std::string noun = FormatTitle(p.format);
        // Lowers the first letter so the title fits mid-sentence, as in "A sample rewarded video
        // from admob". The unsigned char cast is needed because tolower is undefined for negative
        // values.
        noun[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(noun[0])));
        body->text = "A sample " + noun + " from " + p.network;
        body->color = Lighter(color, 0.8f);
    }
    if (auto* countdown = _countdown.Get()) countdown->SetActive(true);
    if (auto* close = _closeButton.Get()) close->SetActive(false);
    RefreshCountdownText();
    if (auto* fullscreen = _fullscreen.Get()) fullscreen->SetActive(true);
    _pausedGame = p.pauseGame;
    if (_pausedGame) {
        // Saved only when this ad stops the game; Dismiss uses _pausedGame to know whether there
        // is anything to put back.
        _savedTimeScale = Time::timeScale();
        Time::SetTimeScale(0);
    }
    // Has to stay last. FinishCountdown may call Dismiss, which resets the presentation p refers
    // to and undoes the layer and time scale set above.
    if (_secondsLeft <= 0) FinishCountdown();
}

void AdScreen::RefreshCountdownText() {
    // Rounds up, so 4.2 seconds left reads 5. The small subtraction absorbs rounding error:
    // 3.0000000001 reads 3 instead of jumping to 4.
    const int second = static_cast<int>(std::ceil(_secondsLeft - 1e-9));
    // Labels are touched only when the whole second changes, not on each frame.
    if (second == _shownSecond) return;
    _shownSecond = second;
    if (auto* text = _countdownText.Get()) text->text = std::to_string(std::max(0, second));
    // Formats without a reward get an empty line. For the others the wait never reads below 1 s,
    // and the earned text depends on _countdownEnded, not on the number.
    if (auto* reward = _rewardLabel.Get()) {
        if (!_presentation || !IsRewarded(_presentation->format))
            reward->text.clear();
        else if (_countdownEnded)
            reward->text = "Reward earned";
        else
            reward->text = "Reward in " + std::to_string(std::max(1, second)) + " s";
    }
}

void AdScreen::FinishCountdown() {
    // Set before the refresh, which reads it to choose "Reward earned". Resetting _shownSecond
    // keeps that refresh from being skipped when 0 is already on display, as in an ad of zero
    // seconds.
    _countdownEnded = true;
    _secondsLeft = 0;
    _shownSecond = -1;
    RefreshCountdownText();
    if (auto* countdown = _countdown.Get()) countdown->SetActive(false);
    if (auto* close = _closeButton.Get()) close->SetActive(true);
    // Runs before any dismissal, so onCountdownEnded comes ahead of onDismissed. The presentation
    // is still held here, so a Present call from inside the callback is refused.
    if (_presentation && _presentation->onCountdownEnded) _presentation->onCountdownEnded();
    if (!PlayerCloses()) Dismiss();
}

void AdScreen::Dismiss() {
    // Makes a repeated call do nothing, so onDismissed runs at most once per presentation.
    if (!_presentation) return;
    // Moved out and reset before the callback runs, so onDismissed can present the next ad at once
    // instead of finding the screen busy.
    Presentation finished = std::move(*_presentation);
    _presentation.reset();
    if (auto* fullscreen = _fullscreen.Get()) fullscreen->SetActive(false);
    // Puts the old scale back only if time is still stopped. If the game set 0.5 while the ad was
    // up, that newer value stays.
    if (_pausedGame && Time::timeScale() == 0) Time::SetTimeScale(_savedTimeScale);
    _pausedGame = false;
    if (finished.onDismissed) finished.onDismissed();
}

// True means the ad is gone and onDismissed has already run; false means no ad is up or its
// countdown is still running.
bool AdScreen::PressClose() {
    AdScreen* screen = s_instance.Get();
    if (!screen || !screen->_presentation || !screen->_countdownEnded) return false;
    screen->Dismiss();
    return true;
}

// Reads s_instance instead of calling Ensure, so asking does not create the overlay.
bool AdScreen::IsShowingFullscreen() {
    const AdScreen* screen = s_instance.Get();
    return screen && screen->_presentation.has_value();
}

// Also 0 while a finished ad waits for its close button, so this alone does not tell whether an ad
// is up.
double AdScreen::SecondsLeft() {
    const AdScreen* screen = s_instance.Get();
    return screen && screen->_presentation ? screen->_secondsLeft : 0;
}

bool AdScreen::PresentConsentForm(std::function<void(bool)> onAnswered) {
    AdScreen* screen = Ensure();
    if (!screen || screen->_presentation || screen->_onConsentAnswered) return false;
    // A non-empty function is the mark that the form is up, so a missing callback is replaced by
    // one that does nothing.
    screen->_onConsentAnswered = onAnswered ? std::move(onAnswered) : [](bool) {};
    screen->_formSeconds = 0;
    if (auto* form = screen->_consentForm.Get()) form->SetActive(true);
    return true;
}

bool AdScreen::IsShowingConsentForm() {
    const AdScreen* screen = s_instance.Get();
    return screen && screen->_onConsentAnswered;
}

bool AdScreen::AnswerConsentForm(bool consented) {
    AdScreen* screen = s_instance.Get();
    if (!screen || !screen->_onConsentAnswered) return false;
    // Taken out and cleared before the call, so the callback can open an ad or another form. The
    // explicit nullptr is needed because a moved-from std::function is not guaranteed to be empty.
    auto answered = std::move(screen->_onConsentAnswered);
    screen->_onConsentAnswered = nullptr;
    if (auto* form = screen->_consentForm.Get()) form->SetActive(false);
    answered(consented);
    return true;
}

void AdScreen::Update() {
    // Real time: the game's own time may be stopped while an ad is up.
    const double dt = Time::unscaledDeltaTime();
    if (_presentation && !_countdownEnded) {
        _secondsLeft -= dt;
        // Same tolerance as in RefreshCountdownText, so a remainder of pure rounding error does
        // not cost one more frame.
        if (_secondsLeft <= 1e-9)
            FinishCountdown();
        else
            RefreshCountdownText();
    }
    // The wait adds up only while no player can answer, and the automatic answer is consent. With
    // frames of 0.25 s it comes on the fourth.
    if (_onConsentAnswered && !PlayerCloses()) {
        _formSeconds += dt;
        if (_formSeconds >= FORM_AUTO_ANSWER_SECONDS) AnswerConsentForm(true);
    }
}

void AdScreen::LateUpdate() {
    SyncBanners();
}

void AdScreen::SyncBanners() {
    const std::uint64_t version = AdNetworkService::ViewsVersion();
    if (version == _viewsVersion) return;
    _viewsVersion = version;
    // All views are rebuilt rather than compared one by one. A reference may be empty if its
    // object is already gone, hence the check.
    for (auto& [id, object] : _bannerObjects)
        if (auto* o = object.Get()) Destroy(o);
    _bannerObjects.clear();
    auto* layer = _bannerLayer.Get();
    auto* canvas = GetComponent<Canvas>();
    if (!layer || !canvas) return;
    // View sizes and custom offsets come in pixels and are divided by this to get canvas units:
    // 640 by 100 pixels at scale 2 becomes 320 by 50.
    const float scale = canvas->scaleFactor();
    for (const BannerViewState& view : AdNetworkService::VisibleViews()) {
        Vector2 anchor{0.5f, 0};
        switch (view.options.anchor) {
            case BannerAnchor::Top:
            case BannerAnchor::Custom:
                anchor = {0.5f, 1};
                break;
            case BannerAnchor::Bottom:
                anchor = {0.5f, 0};
                break;
            case BannerAnchor::Center:
                anchor = {0.5f, 0.5f};
                break;
            case BannerAnchor::TopLeft:
                anchor = {0, 1};
                break;
            case BannerAnchor::TopRight:
                anchor = {1, 1};
                break;
            case BannerAnchor::BottomLeft:
                anchor = {0, 0};
                break;
            case BannerAnchor::BottomRight:
                anchor = {1, 0};
                break;
        }
        Vector2 position;
        // Custom offsets count from the top centre, with customY pointing down, hence the minus
        // sign. At scale 2, customX 100 and customY 40 give {50, -20}. Other anchors keep a zero
        // offset.
        if (view.options.anchor == BannerAnchor::Custom)
            position = {static_cast<float>(view.options.customX) / scale,
                        -static_cast<float>(view.options.customY) / scale};
        const Vector2 size{static_cast<float>(view.widthPixels) / scale,
                           static_cast<float>(view.heightPixels) / scale};
        const bool mrec = view.options.format == AdFormat::Mrec;
        // The anchor also serves as pivot, so the view's own edge or corner lies flush with the
        // matching one of the screen.
        RectTransform* rt =
            Element(mrec ? "Mrec" : "Banner", layer->transform(), anchor, anchor, position, size);
        const Color color = NetworkColor(view.network);
        Image* frame = Panel(rt, Lighter(color, 0.86f), mrec ? 24 : 6, true);
        frame->outlineColor = color;
        frame->outlineWidth = 4;
        const float h = size.y;
        // The badge follows the banner's height within limits: 65 units give scale 0.5, while 20
        // would give 0.15 and is raised to 0.35. The top inset is a tenth of the height, at most
        // 10.
        Badge(rt, {0, 1}, {0, 1}, {10, -std::min(10.0f, h * 0.1f)}, std::clamp(h / 130.0f, 0.35f, 0.8f));
        RectTransform* text =
            Element("Text", rt, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {size.x * 0.7f, h * 0.8f});
        const std::string caption =
            mrec ? "Sample medium rectangle\n" + view.network : "Sample banner  ·  " + view.network;
        // The font follows the height between 18 and 44: a banner 100 high gets 30, one 50 high
        // would get 15 and is raised to 18. The medium rectangle uses a smaller share because it
        // is much taller.
        Text* label =
            Label(text, caption, static_cast<int>(std::clamp(h * (mrec ? 0.12f : 0.3f), 18.0f, 44.0f)),
                  Color::Hex(0x2B2A28), true);
        label->wrap = mrec;
        if (!view.collapsible.empty()) {
            // A collapsible banner carries the network's collapse handle on its outer edge.
            const bool bottom = view.collapsible == "bottom";
            // Anchor and pivot use opposite vertical ends, so the handle sits outside the banner:
            // above its top edge for "bottom", below its bottom edge for any other value.
            RectTransform* handle = Element("Collapse", rt, {1, bottom ? 1.0f : 0.0f},
                                            {1, bottom ? 0.0f : 1.0f}, {-12, 0}, {72, 40});
            Panel(handle, color, 8);
            Label(Element("Text", handle, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {72, 40}),
                  bottom ? "\u25BE" : "\u25B4", 30, Color::white(), true);
        }
        // Kept by view id so that the next rebuild can find and destroy the object.
        _bannerObjects[view.id] = rt->gameObject();
    }
}

}  // namespace engine
