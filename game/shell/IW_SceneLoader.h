// Scene changes the game asks for during play: replaying the level, and the test shortcuts that
// move the level index forward or back.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class IW_SceneLoader : public engine::Behaviour {
public:
    static inline engine::Ref<IW_SceneLoader> Instance;

    void ReplayLevel();
    void SkipLevelTest();
    void BackLevelTest();
    // The same flow as ReplayLevel when no loader object exists; creates nothing.
    static void ReplayLevelStatic();

    void Awake() override;
    void OnDestroy() override;
};
