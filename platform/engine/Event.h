// Multicast events. Handlers subscribe by (object, member function) so the same pair can be
// removed later; a handler whose object is gone is skipped. Subscribing or unsubscribing while the
// event runs is safe: new handlers wait for the next invocation, removed ones are not called.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/engine/Object.h"

namespace engine {

template <typename... Args>
class Event {
public:
    using Id = uint64_t;

    template <typename T>
    void Subscribe(T* target, void (T::*method)(Args...)) {
        Sub s;
        s.target = target;
        s.key = KeyOf(method);
        if constexpr (std::is_base_of_v<Object, T>) s.life = static_cast<Object*>(target)->Life();
        s.call = [target, method](Args... a) { (target->*method)(a...); };
        s.id = ++_nextId;
        _subs.push_back(std::move(s));
    }

    template <typename T>
    void Unsubscribe(T* target, void (T::*method)(Args...)) {
        auto key = KeyOf(method);
        for (auto& s : _subs) {
            if (!s.removed && s.target == target && s.key == key) {
                s.removed = true;
                break;
            }
        }
        Compact();
    }

    // A free-standing handler; `owner` (optional) ends it when destroyed.
    Id Subscribe(std::function<void(Args...)> fn, const Object* owner = nullptr) {
        Sub s;
        s.call = std::move(fn);
        if (owner) s.life = owner->Life();
        const Id id = s.id = ++_nextId;
        _subs.push_back(std::move(s));
        return id;
    }

    void Unsubscribe(Id id) {
        for (auto& s : _subs)
            if (s.id == id) s.removed = true;
        Compact();
    }

    void Invoke(Args... args) {
        ++_depth;
        const size_t n = _subs.size();
        for (size_t i = 0; i < n; ++i) {
            if (_subs[i].removed) continue;
            if (_subs[i].life && !_subs[i].life->alive) {
                _subs[i].removed = true;
                continue;
            }
            auto call = _subs[i].call;  // the list may grow during the call
            call(args...);
        }
        --_depth;
        Compact();
    }

    bool HasSubscribers() const {
        for (auto& s : _subs)
            if (!s.removed && (!s.life || s.life->alive)) return true;
        return false;
    }
    int Count() const {
        int n = 0;
        for (auto& s : _subs) n += (!s.removed && (!s.life || s.life->alive)) ? 1 : 0;
        return n;
    }
    void Clear() {
        for (auto& s : _subs) s.removed = true;
        Compact();
    }

private:
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;
    template <typename M>
    static Key KeyOf(M method) {
        static_assert(sizeof(M) <= sizeof(Key));
        Key k{};
        std::memcpy(k.data(), &method, sizeof(M));
        return k;
    }
    void Compact() {
        if (_depth == 0) std::erase_if(_subs, [](const Sub& s) { return s.removed; });
    }

    struct Sub {
        const void* target = nullptr;
        Key key{};
        std::shared_ptr<LifeToken> life;
        std::function<void(Args...)> call;
        Id id = 0;
        bool removed = false;
    };
    std::vector<Sub> _subs;
    int _depth = 0;
    Id _nextId = 0;
};

}  // namespace engine
