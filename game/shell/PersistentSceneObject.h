// Keeps its object across scene loads and removes the debug console a build may carry.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine {
class GameObject;
}

class PersistentSceneObject : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> debugConsole;

    void Awake() override;
    void Start() override;
};
