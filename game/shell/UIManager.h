// The persistent menu canvas: the level screen and the loading screen bring its home panel back.
// The home screen itself (its buttons and settings switches) lives on this canvas. It provides the
// level's HomeScreen.
#pragma once

#include "game/core/HomeScreen.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine {
class GameObject;
class Canvas;
}  // namespace engine

class UIManager : public engine::Behaviour, public HomeScreen {
public:
    static inline engine::Ref<UIManager> Instance;

    engine::Ref<engine::GameObject> UiHome;
    engine::Ref<engine::Canvas> Canvas;

    // Enables the persistent menu canvas and shows its home panel.
    void ShowHome() override;

    void Awake() override;
    void OnDestroy() override;
};
