// Sharing a text. A desktop has no share sheet: the text goes to the clipboard and a toast says so.
// The toast is drawn by whoever sets the hook (the UI); without a window there is no clipboard and
// the text is only logged. Main thread only.
#pragma once

#include <functional>
#include <string>

namespace engine {

class Share {
public:
    static constexpr const char* COPIED_TOAST = "Copied to the clipboard";
    using ToastHook = std::function<void(const std::string& message)>;

    Share() = delete;

    static void ShareText(const std::string& text);
    static void SetToastHook(ToastHook hook) { s_toast = std::move(hook); }

    // The last text handed to ShareText and how many were, for tests and headless checks.
    static const std::string& lastSharedText() { return s_lastText; }
    static int shareCount() { return s_count; }
    static void ClearRecord() {
        s_lastText.clear();
        s_count = 0;
    }

private:
    static inline ToastHook s_toast;
    static inline std::string s_lastText;
    static inline int s_count = 0;
};

}  // namespace engine
