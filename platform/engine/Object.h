// Base of everything that lives in a scene, and the weak reference that every cross-object link
// uses: a Ref reads null once its target is gone, so no field, capture or subscription can reach
// freed memory.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>

#include "platform/engine/ObjectMemory.h"

namespace engine {

struct LifeToken {
    bool alive = true;
};

class Object {
public:
    Object() : _life(std::allocate_shared<LifeToken>(PooledAllocator<LifeToken>())) {}
    virtual ~Object() { _life->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Objects come and go by the hundred while hazards run: their memory is kept for the next.
    static void* operator new(std::size_t size) { return ObjectMemory::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { ObjectMemory::Free(p, size); }
    // Over-aligned objects (none today) go to the heap as usual.
    static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
    static void operator delete(void* p, std::size_t size, std::align_val_t align) noexcept {
        ::operator delete(p, size, align);
    }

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
