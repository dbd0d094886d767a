// The rule of the app's persistent managers: the first instance stays across scene loads and any
// later copy a scene brings removes itself before it can play or show anything.
#pragma once

#include "platform/engine/Engine.h"

// Returns true when `self` is (now) the instance; false when it is a copy that is going away.
template <typename T>
bool KeepFirstPersistent(T* self, engine::Ref<T>& instance) {
    if (instance && instance.Get() != self) {
        self->gameObject()->SetActive(false);
        engine::Destroy(self->gameObject());
        return false;
    }
    instance = self;
    engine::DontDestroyOnLoad(self->gameObject());
    return true;
}
