// The room a screen keeps for the banner at its edge: taken as soon as the latest wish there says
// shown, at the height the serving network gave its view, else the last loaded one, else a standard
// banner's; given back when the wish is withdrawn or moves to the other edge. A layout that has
// made room stays where it is when the banner comes in.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "game/shell/BannerSlotLayout.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "sdk/ads/AdsTest.h"

namespace {

using namespace adstest;

// A network that sizes its banner view when asked to show it, before anything has loaded, as the
// real ones do.
class SizingAdapter : public FakeAdapter {
public:
    using FakeAdapter::FakeAdapter;
    float viewPixels = 0;
    void ShowBanner(BannerPosition position, bool needReload) override {
        if (viewPixels > 0) SetBannerHeightInPixels(viewPixels);
        FakeAdapter::ShowBanner(position, needReload);
    }
};

// 50 dp at the fixture's 420 dpi; an adaptive banner on a 1080-pixel-wide screen is 61 dp.
constexpr float STANDARD = 131;
constexpr float ADAPTIVE = 160;
constexpr float MARGIN = 10;
constexpr float BASE_Y = 430;

class BannerSlotLayoutFixture : public AdsTest {
protected:
    BannerSlotLayoutFixture() {
        primary = std::make_shared<FakeAdapter>("ironSource");
        sizing = std::make_shared<SizingAdapter>("admob");
        backup = sizing;
        yandex = std::make_shared<FakeAdapter>("yandex");
        AdsMediationController::SetAdapterFactory([this] {
            return AdsMediationController::Adapters{primary, backup, yandex};
        });
        controller = AdsMediationController::Instance();

        engine::RectTransform* canvas = engine::RectTransform::Create("Canvas");
        canvas->gameObject()->AddComponent<engine::Canvas>();
        canvas->gameObject()->AddComponent<engine::CanvasScaler>();
        element = engine::RectTransform::Create("PlayButton", canvas);
        element->anchorMin = element->anchorMax = {0.5f, 0};
        element->pivot = {0.5f, 0};
        element->anchoredPosition = {0, BASE_Y};
        element->sizeDelta = {620, 200};
    }
    ~BannerSlotLayoutFixture() override {
        engine::Screen::SetResolution(engine::Screen::REFERENCE_WIDTH, engine::Screen::REFERENCE_HEIGHT);
    }

    BannerSlotLayout* AddLayout(bool top) {
        auto* layout = element->gameObject()->AddComponent<BannerSlotLayout>();
        layout->top = top;
        layout->margin = MARGIN;
        return layout;
    }
    void Wish(BannerPosition position, bool shown, bool bannersOn = true) {
        screens.push_back(Engine().CreateGameObject("Screen" + std::to_string(screens.size())));
        controller->PushBannerAppearance(screens.back(), position, shown, bannersOn, false);
    }
    float Y() const { return element->GetAnchoredPosition().y; }

    std::shared_ptr<SizingAdapter> sizing;
    AdsMediationController* controller = nullptr;
    engine::RectTransform* element = nullptr;
    std::vector<engine::GameObject*> screens;
};

struct WishAt {
    BannerPosition position;
    bool shown;
};

struct RoomCase {
    const char* name;
    bool layoutAtTop;
    std::vector<WishAt> wishes;
    // The view height the serving network chose when asked, and the height of a finished load;
    // 0 for none.
    float sizedPixels;
    float loadedPixels;
    float expectedPixels;
    bool bannersOn = true;
};

void PrintTo(const RoomCase& c, std::ostream* os) {
    *os << c.name;
}

class BannerSlotRoomTest : public BannerSlotLayoutFixture, public ::testing::WithParamInterface<RoomCase> {};

TEST_P(BannerSlotRoomTest, RoomFollowsTheLatestWishAtTheEdge) {
    const RoomCase& c = GetParam();
    BannerSlotLayout* layout = AddLayout(c.layoutAtTop);
    sizing->viewPixels = c.sizedPixels;
    for (const WishAt& wish : c.wishes) Wish(wish.position, wish.shown, c.bannersOn);
    if (c.loadedPixels > 0) backup->BannerLoaded(c.loadedPixels);
    Tick();

    // The canvas is at its reference size: one unit is one pixel.
    const float units = c.expectedPixels > 0 ? c.expectedPixels + MARGIN : 0;
    EXPECT_FLOAT_EQ(layout->AppliedUnits(), units);
    EXPECT_FLOAT_EQ(Y(), c.layoutAtTop ? BASE_Y - units : BASE_Y + units);
}

constexpr BannerPosition BOTTOM = BannerPosition::Bottom;
constexpr BannerPosition TOP = BannerPosition::Top;

INSTANTIATE_TEST_SUITE_P(
    Wishes, BannerSlotRoomTest,
    ::testing::Values(
        // name, layout at the top, wishes in order, view sized / loaded pixels, room in pixels
        RoomCase{"no wish", false, {}, 0, 0, 0},
        RoomCase{"shown here, nothing loaded: a standard banner", false, {{BOTTOM, true}}, 0, 0, STANDARD},
        RoomCase{"shown at the top, for a layout at the top", true, {{TOP, true}}, 0, 0, STANDARD},
        RoomCase{"shown here, sized before the load", false, {{BOTTOM, true}}, ADAPTIVE, 0, ADAPTIVE},
        RoomCase{"shown here and loaded", false, {{BOTTOM, true}}, 0, ADAPTIVE, ADAPTIVE},
        RoomCase{"shown at the other edge", false, {{TOP, true}}, 0, ADAPTIVE, 0},
        RoomCase{"the latest wish hides it", false, {{BOTTOM, true}, {BOTTOM, false}}, 0, ADAPTIVE, 0},
        RoomCase{"the latest wish moves to the top", false, {{BOTTOM, true}, {TOP, true}}, 0, ADAPTIVE, 0},
        RoomCase{"asked for while banners are off", false, {{BOTTOM, true}}, 0, 0, 0, false}),
    [](const ::testing::TestParamInfo<RoomCase>& info) {
        std::string name;
        for (const char* p = info.param.name; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST_F(BannerSlotLayoutFixture, TheLayoutStandsStillWhenTheBannerArrivesAndGivesTheRoomBack) {
    struct Arrival {
        const char* name;
        float sizedPixels;
        float loadedPixels;
    };
    BannerSlotLayout* layout = AddLayout(false);
    for (const Arrival a : {Arrival{"a standard banner", 0, STANDARD},
                            Arrival{"an adaptive banner sized when asked", ADAPTIVE, ADAPTIVE}}) {
        SCOPED_TRACE(a.name);
        sizing->viewPixels = a.sizedPixels;
        Wish(BannerPosition::Bottom, true);
        Tick();
        const float asked = Y();
        EXPECT_GT(asked, BASE_Y) << "room is made on the frame the banner is asked for";
        Run(1);
        backup->BannerLoaded(a.loadedPixels);
        Tick();
        EXPECT_FLOAT_EQ(Y(), asked);

        controller->PopBannerAppearance(screens.back(), true);
        Tick();
        EXPECT_FLOAT_EQ(Y(), BASE_Y) << "the screen that asked is gone";
        EXPECT_FLOAT_EQ(layout->AppliedUnits(), 0);
    }

    // A screen half the size: the same pixels are twice the canvas units.
    Wish(BannerPosition::Bottom, true);
    engine::Screen::SetResolution(540, 960);
    Tick();
    EXPECT_FLOAT_EQ(layout->AppliedUnits(), ADAPTIVE * 2 + MARGIN);
}

}  // namespace
