// A service that a layer above the level provides while it lives (the sound manager, the popups,
// the menu canvas). The provider registers itself; one that is gone reads as none, so a test scene
// or a level opened on its own plays no sounds and opens no popups instead of failing.
#pragma once

#include <memory>

#include "platform/engine/Object.h"

template <typename Interface>
class Provided {
public:
    static Interface* Current() { return s_life && s_life->alive ? s_current : nullptr; }

    // `owner` is the object whose life bounds the provider (usually the providing component).
    static void Provide(Interface* provider, const engine::Object& owner) {
        s_current = provider;
        s_life = owner.Life();
    }
    // Only the current provider can withdraw; a copy going away leaves the one in use.
    static void Withdraw(const Interface* provider) {
        if (s_current != provider) return;
        s_current = nullptr;
        s_life.reset();
    }

protected:
    ~Provided() = default;

private:
    static inline Interface* s_current = nullptr;
    static inline std::shared_ptr<engine::LifeToken> s_life;
};
