// The window backend under SDL's dummy video driver: the game screen keeps its logical size
// whatever the window's, and a frame can be drawn and saved.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/render/Painter.h"
#include "platform/render/SdlWindowBackend.h"
#include "platform/render/Tessellator.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

TEST(SdlWindowBackendTest, DrawsTheLogicalScreenIntoASmallerWindow) {
    WindowConfig config;
    config.windowHeight = 640;
    config.vsync = false;
    SdlWindowBackend window(config);
    if (!window.ok()) GTEST_SKIP() << "no SDL video driver here";
    EXPECT_EQ(window.width(), 1080);
    EXPECT_EQ(window.height(), 1920);
    EXPECT_NEAR(window.outputScale(), 640.0f / 1920.0f, 0.01f);
    EXPECT_GT(window.dpi(), 0.0f);
    EXPECT_NE(window.windowId(), 0u);

    ASSERT_TRUE(window.BeginFrame(Color(0, 0, 1)));
    Painter painter;
    painter.Begin(window);
    EXPECT_NEAR(painter.fringeWidth(), 3.0f, 0.05f);
    Mesh disc;
    Tessellator::Disc(disc, {540, 960}, 300, Color(1, 0, 0), 3);
    painter.DrawMesh(disc, Affine2::Identity(), Color::white());
    painter.End();
    testsupport::TempDir dir;
    window.CaptureBeforePresent(dir.File("frame.png"));
    window.EndFrame();
    EXPECT_TRUE(std::filesystem::exists(dir.File("frame.png")));
}

}  // namespace
