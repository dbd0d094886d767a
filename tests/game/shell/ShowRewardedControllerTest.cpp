// The game's rewarded placement while no network has a video loaded: every attempt ends in the
// not-available outcome (also offline), the music comes back, and scene wiring reaches handlers.
#include "ShellFixture.h"
#include "game/shell/AudioManage.h"
#include "game/shell/ShowRewardedController.h"
#include "platform/engine/GameObject.h"

namespace {

// Runs the rewarded placement without a loaded video and checks what its listeners and the music
// see. Placement() makes a controller whose events each add a word to one shared list, so
// comparing the whole list catches both a missing outcome and an extra one. The wiring test does
// without that helper and takes its controller from a scene file instead.
class ShowRewardedControllerTest : public shelltest::ShellFixture {
protected:
    // Creates a new object on each call and leaves the earlier ones in place. The listeners
    // capture this fixture, and the engine owns the returned controller.
    ShowRewardedController& Placement() {
        auto* c = eng->CreateGameObject("Skip")->AddComponent<ShowRewardedController>();
        c->SetPlacement("skip_level");
        c->_onRewardedAdsNotAvailable.AddListener([this] { outcomes.push_back("not available"); });
        c->_onRewardedAdsStart.AddListener([this] { outcomes.push_back("start"); });
        c->_onRewardedAdsFailedToShow.AddListener([this] { outcomes.push_back("failed"); });
        c->_onRewardedAdsClosed.AddListener(
            [this](bool s) { outcomes.push_back(s ? "closed+" : "closed-"); });
        return *c;
    }
    std::vector<std::string> outcomes;
};

TEST_F(ShowRewardedControllerTest, WithoutANetworkOnlyNotAvailableFollows) {
    for (auto reach : {engine::NetworkReachability::ReachableViaLocalAreaNetwork,
                       engine::NetworkReachability::NotReachable}) {
        engine::Reachability::SetOverride(reach);
        // Both rounds write to the same list, so without this the second would still hold the
        // first one's outcome.
        outcomes.clear();
        Placement().Show();
        EXPECT_EQ(outcomes, std::vector<std::string>{"not available"});
    }
}

TEST_F(ShowRewardedControllerTest, NotAvailableGivesTheMusicBackWithoutRestartingIt) {
    WriteScene("Boot", {shelltest::AudioObject()});
    LoadNow("Boot");
    Frames(1);
    // The music source does not play on awake here, so this is the single start that the count of
    // 1 below allows; a restart after the failed show would make it 2.
    AudioManage::Instance->PlayBackgroundSound();
    Placement().Show();
    EXPECT_TRUE(AudioManage::Instance->bgSource->enabled());
    EXPECT_TRUE(Sounding("music"));
    EXPECT_EQ(Plays("music"), 1);
}

TEST_F(ShowRewardedControllerTest, EditorWiringReachesTheNotAvailableHandler) {
    WriteScene("Game", {{{"name", "Skip"},
                         {"components",
                          {{{"type", "ShowRewardedController"},
                            {"_placement", "skip_level"},
                            {"_onRewardedAdsNotAvailable",
                             {{{"target", "Door"}, {"method", "SetActive"}, {"args", {false}}}}}}}}},
                        {{"name", "Door"}}});
    LoadNow("Game");
    auto* placement = engine::FindObjectOfType<ShowRewardedController>();
    ASSERT_NE(placement, nullptr);
    EXPECT_EQ(placement->Placement(), "skip_level");
    placement->Show();
    // Find passes over inactive objects, so finding nothing shows that the wired SetActive(false)
    // reached Door.
    EXPECT_EQ(engine::GameObject::Find("Door"), nullptr);
}

}  // namespace
