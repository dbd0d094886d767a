// Finding the UI elements under a point and routing presses and clicks to the topmost button.
#include "UiFixture.h"
#include "platform/engine/Resources.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"

using namespace engine;

namespace {

// Builds small canvases, feeds pointer states at chosen points to the event system and checks
// which elements are hit and which handlers run. Raycast results are turned into names so that
// order is compared along with content. Clicks come through Tap or through direct ProcessPointer
// calls, where a press is remembered until a later call releases it. Tints and scale are checked
// after Frame has run, since a pointer call alone is only expected to change the pressed state.
// Two tests load their elements from JSON instead of building them in code.
std::vector<std::string> Names(const std::vector<RaycastResult>& results) {
    std::vector<std::string> names;
    for (const RaycastResult& r : results) names.push_back(r.gameObject->name);
    return names;
}

// Stands beside a Button on the same object to show that a click reaches each handler there, not
// just the first.
class ClickCounter : public Behaviour, public IPointerClickHandler {
public:
    int clicks = 0;
    void OnPointerClick(const PointerEventData&) override { ++clicks; }
};

class EventSystemTest : public uitest::UiFixture {
protected:
    Canvas* canvas = MakeCanvas("Canvas");
};

TEST_F(EventSystemTest, RaycastListsEverythingUnderThePointTopFirst) {
    Image* back = Panel("Back", canvas->transform(), {0, 0}, {600, 600});
    Panel("Child", back->transform(), {50, 0}, {200, 200});
    Panel("Front", canvas->transform(), {100, 0}, {300, 300});
    Panel("Elsewhere", canvas->transform(), {0, 700}, {100, 100});
    Canvas* top = MakeCanvas("TopCanvas", 5);
    Panel("Top", top->transform(), {0, 0}, {800, 100});
    Canvas* under = MakeCanvas("UnderCanvas", -1);
    Panel("Under", under->transform(), {0, 0}, {800, 800});

    // A higher sorting order wins first, so Top leads and Under comes last. Within one canvas a
    // later sibling lies over an earlier one together with its children, and a child lies over its
    // parent: Front, Child, Back.
    EXPECT_EQ(Names(events->RaycastAll(ScreenPoint({100, 0}))),
              (std::vector<std::string>{"Top", "Front", "Child", "Back", "Under"}));
    // Back reaches 300 from the centre both ways and Under reaches 400, while Top is only 50 high
    // on either side and Front starts at x = -50.
    EXPECT_EQ(Names(events->RaycastAll(ScreenPoint({-250, 250}))),
              (std::vector<std::string>{"Back", "Under"}));
    EXPECT_TRUE(events->RaycastAll(ScreenPoint({500, -900})).empty());
    for (const RaycastResult& r : events->RaycastAll(ScreenPoint({100, 0})))
        EXPECT_EQ(LayerMask::LayerToName(r.gameObject->layer()), "UI");
}

TEST_F(EventSystemTest, RaycastSkipsWhatCannotBeHit) {
    // All panels share one rectangle, so only their settings decide what is hit.
    Image* hidden = Panel("Hidden", canvas->transform(), {0, 0}, {100, 100});
    Image* ghost = Panel("Ghost", canvas->transform(), {0, 0}, {100, 100});
    Image* off = Panel("Off", canvas->transform(), {0, 0}, {100, 100});
    Image* grouped = Panel("Grouped", canvas->transform(), {0, 0}, {100, 100});
    Image* groupChild = Panel("GroupChild", grouped->transform(), {0, 0}, {100, 100});
    Panel("Hit", canvas->transform(), {0, 0}, {100, 100});
    hidden->gameObject()->SetActive(false);
    ghost->raycastTarget = false;
    off->SetEnabled(false);
    // The group also covers what is below it, so GroupChild drops out although nothing was changed
    // on it.
    grouped->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    (void)groupChild;
    // With order 10 this canvas would head the list if being disabled did not take it out.
    Canvas* disabled = MakeCanvas("Disabled", 10);
    Panel("OnDisabledCanvas", disabled->transform(), {0, 0}, {100, 100});
    disabled->SetEnabled(false);
    EXPECT_EQ(Names(events->RaycastAll(ScreenPoint({0, 0}))), (std::vector<std::string>{"Hit"}));
    EXPECT_EQ(EventSystem::current(), events);
}

TEST_F(EventSystemTest, ClickGoesOnlyToTheTopmostButtonWhenReleasedOverIt) {
    int lowerClicks = 0, upperClicks = 0;
    MakeButton("Lower", canvas->transform(), {0, 0}, {400, 200}, &lowerClicks);
    // Upper spans x from -50 to 350 and Lower from -200 to 200. A tap at -150 therefore meets
    // Lower alone, and one at 300 Upper alone.
    MakeButton("Upper", canvas->transform(), {150, 0}, {400, 200}, &upperClicks);

    Tap({200, 0});
    EXPECT_EQ(upperClicks, 1);
    EXPECT_EQ(lowerClicks, 0);
    Tap({-150, 0});
    EXPECT_EQ(lowerClicks, 1);

    // Pressed on one, released on the other or off both: no click.
    events->ProcessPointer(ScreenPoint({300, 0}), true, false, true);
    events->ProcessPointer(ScreenPoint({-150, 0}), false, true, false);
    events->ProcessPointer(ScreenPoint({-150, 0}), true, false, true);
    events->ProcessPointer(ScreenPoint({0, 500}), false, true, false);
    events->ProcessPointer(ScreenPoint({0, 500}), true, false, true);
    events->ProcessPointer(ScreenPoint({300, 0}), false, true, false);
    EXPECT_EQ(upperClicks, 1);
    EXPECT_EQ(lowerClicks, 1);

    // Wandering off while held and coming back still clicks; a tap within one frame clicks too.
    events->ProcessPointer(ScreenPoint({300, 0}), true, false, true);
    events->ProcessPointer(ScreenPoint({0, 500}), false, false, true);
    events->ProcessPointer(ScreenPoint({310, 0}), false, true, false);
    events->ProcessPointer(ScreenPoint({300, 0}), true, true, false);
    // One click from the earlier tap, one from the press that wandered off and came back, and one
    // from the step that is both down and up.
    EXPECT_EQ(upperClicks, 3);
}

TEST_F(EventSystemTest, PanelsAndDisabledButtonsSwallowPresses) {
    int clicks = 0;
    Button* button = MakeButton("Button", canvas->transform(), {0, 0}, {400, 200}, &clicks);
    // The cover has no click handler, yet as the topmost hit it keeps the press from the button
    // behind it. The button is reached only beside it, at x = 150, or once the cover stops being a
    // raycast target.
    Image* cover = Panel("Cover", canvas->transform(), {0, 0}, {100, 100});
    Tap({0, 0});
    EXPECT_EQ(clicks, 0);
    Tap({150, 0});
    EXPECT_EQ(clicks, 1);
    cover->raycastTarget = false;
    Tap({0, 0});
    EXPECT_EQ(clicks, 2);

    button->SetInteractable(false);
    Tap({0, 0});
    EXPECT_EQ(clicks, 2);
    // Switched back on first, so that the group alone is what blocks the next tap.
    button->SetInteractable(true);
    button->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
    Tap({0, 0});
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, ALabelOnAButtonClicksTheButtonAndEveryClickHandlerOnItHearsIt) {
    int clicks = 0;
    Button* button = MakeButton("Button", canvas->transform(), {0, 0}, {400, 200}, &clicks);
    // The label covers the tapped centre but handles no clicks itself, so the click has to pass up
    // to its parent.
    auto* label = Element("Label", button->transform(), {}, {300, 100})->gameObject()->AddComponent<Text>();
    label->text = "Play";
    auto* extra = button->gameObject()->AddComponent<ClickCounter>();
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(extra->clicks, 1);
}

TEST_F(EventSystemTest, HeldButtonShrinksAndDarkensThenRecovers) {
    Button* button = MakeButton("Button", canvas->transform(), {0, 0}, {400, 200}, nullptr);
    auto* rt = static_cast<RectTransform*>(button->transform());
    Graphic* graphic = button->targetGraphic.Get();
    ASSERT_NE(graphic, nullptr);
    Frame();
    events->ProcessPointer(ScreenPoint({0, 0}), true, false, true);
    // The visuals move towards the pressed look over several frames, so the pointer is held for
    // ten before the scale is compared within a small tolerance.
    for (int i = 0; i < 10; ++i) {
        events->ProcessPointer(ScreenPoint({0, 0}), false, false, true);
        Frame();
    }
    EXPECT_TRUE(button->isPressed());
    EXPECT_NEAR(rt->visualScale, button->pressedScale, 1e-4f);
    EXPECT_EQ(graphic->stateTint(), button->pressedColor);
    // The press feedback lives in visualScale and the state tint. The object's own scale and
    // colour stay untouched, so code that sets or animates those does not clash with it.
    EXPECT_EQ(rt->localScale(), Vector3(1, 1, 1));
    EXPECT_EQ(graphic->color, Color::white());
    events->ProcessPointer(ScreenPoint({0, 600}), false, false, true);
    // Leaving the button ends the pressed look at once even though the pointer is still down; only
    // the scale needs frames to grow back.
    EXPECT_FALSE(button->isPressed());
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_NEAR(rt->visualScale, 1.0f, 1e-4f);
    events->ProcessPointer(ScreenPoint({0, 600}), false, true, false);
    button->SetInteractable(false);
    Frame();
    EXPECT_EQ(graphic->stateTint(), button->disabledColor);
}

// A button at rest skips its visuals while nothing changes; a parent group switching it off, a
// tint put on by hand, or a pass through disabled still shows.
TEST_F(EventSystemTest, AButtonAtRestStillFollowsItsGroupAndItsOwnState) {
    Transform* panel = Element("Panel", canvas->transform(), {0, 0}, {600, 600});
    Button* button = MakeButton("Button", panel, {0, 0}, {400, 200}, nullptr);
    Graphic* graphic = button->targetGraphic.Get();
    ASSERT_NE(graphic, nullptr);
    // Lets the button come to rest first, as the changes below must be noticed from that state.
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(graphic->stateTint(), button->normalColor);
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    group->interactable = false;
    Frame();
    EXPECT_EQ(graphic->stateTint(), button->disabledColor);
    group->interactable = true;
    Frame();
    EXPECT_EQ(graphic->stateTint(), button->normalColor);
    // The button did not set this tint itself. After going off and on again it must write its
    // normal colour anew, not assume that it is still showing.
    graphic->SetStateTint(Color::black());
    button->SetEnabled(false);
    button->SetEnabled(true);
    Frame();
    EXPECT_EQ(graphic->stateTint(), button->normalColor);
}

TEST_F(EventSystemTest, ClickRunsTheCallsFromDataThenCodeListeners) {
    // The sprite name has to be known to the resources, as an unknown one makes FromJson return
    // null. The label is no raycast target, so the tap hits the button's own image.
    auto t = Resources::FromJson(Json::parse(R"({"name": "t", "root": {"name": "Menu",
        "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        "components": [{"type": "Canvas", "sortingOrder": 3}, {"type": "CanvasScaler", "matchWidthOrHeight": 0}],
        "children": [
          {"name": "Door"},
          {"name": "Play", "rect": {"anchoredPosition": [0, -200], "sizeDelta": [500, 160]},
           "components": [{"type": "Image", "sprite": "button_green", "imageType": "Sliced"},
                          {"type": "Button", "onClick": [{"target": "Door", "method": "SetActive", "args": [false]}]}],
           "children": [{"name": "Label", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                         "components": [{"type": "Text", "text": "Play", "fontSize": 64, "bold": true,
                                         "alignment": "MiddleCenter", "raycastTarget": false}]}]}]}})"),
                                 "menu");
    ASSERT_NE(t, nullptr);
    GameObject* menu = Instantiate(*t);
    ASSERT_NE(menu, nullptr);
    GameObject* door = menu->transform()->Find("Door")->gameObject();
    auto* button = menu->transform()->Find("Play")->gameObject()->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->onClick.GetPersistentEventCount(), 1);
    // Starts as true so that the final check fails both when the listener never runs and when it
    // runs before the call from data has closed the door.
    bool doorWasActiveWhenCodeRan = true;
    button->onClick.AddListener([&] { doorWasActiveWhenCodeRan = door->activeSelf(); });
    Tap({0, -200});
    EXPECT_FALSE(door->activeSelf());
    EXPECT_FALSE(doorWasActiveWhenCodeRan);
    EXPECT_EQ(menu->GetComponent<Canvas>()->sortingOrder, 3);
}

TEST_F(EventSystemTest, ACanvasOnAPlainObjectStillLaysOutItsChildren) {
    GameObject* plain = eng.CreateGameObject("PlainCanvas");
    plain->AddComponent<Canvas>()->sortingOrder = 1;
    plain->AddComponent<CanvasScaler>();
    int clicks = 0;
    Button* b = MakeButton("OnPlain", plain->transform(), {0, 0}, {200, 200}, &clicks);
    // The point is close to the corner of a button reaching 100 each way, so it checks the
    // laid-out size and not just the centre.
    EXPECT_TRUE(b->GetComponent<Image>()->rectTransform()->ContainsScreenPoint(ScreenPoint({90, 90})));
    Tap({90, 90});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, UiDataErrorsAreReported) {
    // In turn: an anchor with one number, an unknown key in the rect, an unknown fill method, an
    // unknown sprite and an unknown alignment. Each alone must make the whole template fail to
    // load.
    for (const char* bad :
         {R"({"name": "A", "rect": {"anchorMin": [0]}})", R"({"name": "A", "rect": {"size": [1, 1]}})",
          R"({"name": "A", "rect": {}, "components": [{"type": "Image", "fillMethod": "Spiral"}]})",
          R"({"name": "A", "rect": {}, "components": [{"type": "Image", "sprite": "nope"}]})",
          R"({"name": "A", "rect": {}, "components": [{"type": "Text", "alignment": "Centre"}]})"}) {
        EXPECT_EQ(
            Resources::FromJson(Json::parse(std::string(R"({"name": "t", "root": )") + bad + "}"), "bad"),
            nullptr)
            << bad;
    }
}

}  // namespace
