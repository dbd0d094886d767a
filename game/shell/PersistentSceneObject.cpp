// Persistence of a start-up object and removal of the debug console.
#include "game/shell/PersistentSceneObject.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

void PersistentSceneObject::Awake() {
    engine::DontDestroyOnLoad(gameObject());
}

void PersistentSceneObject::Start() {
    if (debugConsole) engine::Destroy(debugConsole.Get());
}
