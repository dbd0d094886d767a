// The persistent menu canvas: kept across scene loads and brought back with its home panel.
#include "ShellFixture.h"
#include "game/shell/UIManager.h"
#include "platform/engine/GameObject.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiTypes.h"

namespace {

// Loads a menu scene written by the test, switches its canvas off, then moves to an empty scene.
// The manager must come through as the same object, and one ShowHome call must turn on both the
// canvas and the home panel, which the scene data leaves inactive.
class UIManagerTest : public shelltest::ShellFixture {};

TEST_F(UIManagerTest, ShowHomeEnablesTheCanvasAndItsHomePanelAfterASceneLoad) {
    engine::RegisterRenderTypes();
    engine::RegisterUiTypes();
    WriteScene(
        "MainMenu",
        {{{"name", "CanvasMainHome"},
          {"rect", {{"sizeDelta", {1080, 1920}}}},
          {"components",
           {{{"type", "Canvas"}},
            {{"type", "UIManager"},
             {"UiHome", {{"ref", "CanvasMainHome/Home"}}},
             {"Canvas", {{"ref", "CanvasMainHome"}}}}}},
          {"children", {{{"name", "Home"}, {"active", false}, {"rect", {{"sizeDelta", {1080, 1920}}}}}}}}});
    WriteScene("InkwardPrototype", {});
    LoadNow("MainMenu");
    UIManager* menu = UIManager::Instance.Get();
    ASSERT_NE(menu, nullptr);
    // Switched off first, so the enabled check at the end can pass only if ShowHome turns the
    // canvas on.
    menu->Canvas->SetEnabled(false);

    LoadNow("InkwardPrototype");
    ASSERT_EQ(UIManager::Instance.Get(), menu);
    menu->ShowHome();
    EXPECT_TRUE(menu->Canvas->enabled());
    EXPECT_TRUE(menu->UiHome->activeInHierarchy());
}

}  // namespace
