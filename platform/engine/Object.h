// Base of everything that lives in a scene, and the weak reference that every cross-object link
// uses: a Ref reads null once its target is gone, so no field, capture or subscription can reach
// freed memory.
#pragma once

#include <memory>
#include <type_traits>

namespace engine {

struct LifeToken {
    bool alive = true;
};

class Object {
public:
    Object() : _life(std::make_shared<LifeToken>()) {}
    virtual ~Object() { _life->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<LifeToken>& Life() const { return _life; }
    int GetInstanceID() const { return _id; }

private:
    static inline int s_nextId = 1;
    std::shared_ptr<LifeToken> _life;
    int _id = s_nextId++;
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT
    Ref(T* target) : _ptr(target) {  // NOLINT: raw pointers convert like assignment of a field
        if (target) _life = static_cast<const Object*>(target)->Life();
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}  // NOLINT

    T* Get() const { return _life && _life->alive ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    operator T*() const { return Get(); }  // NOLINT
    explicit operator bool() const { return Get() != nullptr; }
    // True when the reference was never set (as opposed to set and since destroyed).
    bool IsUnset() const { return !_life; }
    void Reset() { _ptr = nullptr; _life.reset(); }

private:
    T* _ptr = nullptr;
    std::shared_ptr<LifeToken> _life;
};

}  // namespace engine
