// The note a desktop shows when a shared text went to the clipboard (there is no share sheet): a
// short message on the popup layer that goes away by itself.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class ShareToast : public engine::Behaviour {
public:
    static constexpr float SHOWN_SECONDS = 2.0f;

    // Set from data: the note (hidden until needed) and its text.
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Text> label;

    void Show(const std::string& message);

    void Awake() override;
    void OnDestroy() override;
    bool UsesFrameCallbacks() const override { return false; }

private:
    bool _hooked = false;
};
