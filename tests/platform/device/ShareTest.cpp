// Sharing on a desktop: the text lands on the clipboard and the toast hook is told; without a
// window nothing is copied and no toast claims otherwise.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/device/Share.h"
#include "platform/engine/Log.h"

namespace engine {
namespace {

class ShareTest : public ::testing::Test {
protected:
    ShareTest() {
        Share::ClearRecord();
        Share::SetToastHook([this](const std::string& message) { toasts.push_back(message); });
    }
    ~ShareTest() override { Share::SetToastHook(nullptr); }

    std::vector<std::string> toasts;
};

TEST_F(ShareTest, CopiesToTheClipboardAndShowsAToast) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    const std::string link = "https://play.google.com/store/apps/details?id=com.nimbrel.inkward";
    Share::ShareText(link);
    char* clipboard = SDL_GetClipboardText();
    EXPECT_EQ(std::string(clipboard), link);
    SDL_free(clipboard);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);

    EXPECT_EQ(toasts, std::vector<std::string>{Share::COPIED_TOAST});
    EXPECT_EQ(Share::lastSharedText(), link);
    EXPECT_EQ(Share::shareCount(), 1);
}

TEST_F(ShareTest, WithoutAWindowTheTextIsOnlyRecorded) {
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    LogCapture log;
    Share::ShareText("hello");
    EXPECT_TRUE(toasts.empty());
    EXPECT_TRUE(log.Contains("hello", LogLevel::Info));
    EXPECT_EQ(Share::lastSharedText(), "hello");
}

}  // namespace
}  // namespace engine
