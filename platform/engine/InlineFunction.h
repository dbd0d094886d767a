// A move-only callable kept inside the object itself: a callable larger than `Capacity` bytes does
// not compile, so storing one never touches the heap. For per-frame paths that std::function would
// send to the heap (its own buffer holds two pointers).
#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

// Left undefined, so only a signature of the form R(Args...) gives a usable type.
template <typename Signature, std::size_t Capacity>
class InlineFunction;

template <typename R, typename... Args, std::size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
public:
    InlineFunction() noexcept = default;
    InlineFunction(std::nullptr_t) noexcept {}  // NOLINT: converts like std::function

    // The constraint leaves InlineFunction itself to the move constructor and admits only
    // callables whose result converts to R. What is stored is the decayed type, so a function name
    // is kept as a pointer.
    template <typename F, typename D = std::decay_t<F>,
              typename = std::enable_if_t<!std::is_same_v<D, InlineFunction> &&
                                          std::is_invocable_r_v<R, D&, Args...>>>
    InlineFunction(F&& f) {  // NOLINT: converts like std::function
        static_assert(sizeof(D) <= Capacity, "the callable does not fit: capture less or raise the capacity");
        static_assert(alignof(D) <= alignof(std::max_align_t), "over-aligned callables are not kept inline");
        // MoveFrom is noexcept, so a move that threw would end the program.
        static_assert(std::is_nothrow_move_constructible_v<D>, "the callable must move without throwing");
        // A function named directly is never null, and the test would not compile quietly.
        if constexpr (!std::is_function_v<std::remove_reference_t<F>> &&
                      (std::is_pointer_v<D> || std::is_member_pointer_v<D> || IsEmptyStdFunction<D>::value)) {
            // A null pointer or an empty std::function leaves `_ops` null, so the result tests
            // false just like a default-constructed one.
            if (!f) return;
        }
        ::new (static_cast<void*>(_storage)) D(std::forward<F>(f));
        _ops = &OPS<D>;
    }

    InlineFunction(InlineFunction&& o) noexcept { MoveFrom(o); }
    InlineFunction& operator=(InlineFunction&& o) noexcept {
        // Without this test, Reset would destroy the callable before it could be moved onto
        // itself.
        if (this != &o) {
            Reset();
            MoveFrom(o);
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    ~InlineFunction() { Reset(); }

    explicit operator bool() const noexcept { return _ops != nullptr; }

    // Callable through a const reference, yet the callable runs as a non-const D, so a mutable
    // lambda can change its own state.
    R operator()(Args... args) const {
        if (!_ops) throw std::bad_function_call();
        return _ops->call(const_cast<unsigned char*>(_storage), std::forward<Args>(args)...);
    }

private:
    template <typename T>
    struct IsEmptyStdFunction : std::false_type {};
    template <typename S>
    struct IsEmptyStdFunction<std::function<S>> : std::true_type {};

    struct Ops {
        R (*call)(void*, Args&&...);
        void (*move)(void* from, void* to) noexcept;
        void (*destroy)(void*) noexcept;
    };

    // One constant table per stored type. Its functions cast the raw storage back to D, so the
    // table's address is all the object has to remember about the type.
    template <typename D>
    static constexpr Ops OPS = {
        [](void* p, Args&&... args) -> R {
            return std::invoke(*static_cast<D*>(p), std::forward<Args>(args)...);
        },
        [](void* from, void* to) noexcept {
            ::new (to) D(std::move(*static_cast<D*>(from)));
            // Moving also ends the source object, so MoveFrom only has to clear the source's
            // `_ops`; a second destroy would run the destructor twice.
            static_cast<D*>(from)->~D();
        },
        [](void* p) noexcept { static_cast<D*>(p)->~D(); },
    };

    void Reset() noexcept {
        if (_ops) {
            _ops->destroy(_storage);
            _ops = nullptr;
        }
    }
    // Needs this object to be empty, as it is in the move constructor and after Reset; a live
    // callable here would be overwritten without being destroyed.
    void MoveFrom(InlineFunction& o) noexcept {
        if (!o._ops) return;
        o._ops->move(o._storage, _storage);
        _ops = o._ops;
        o._ops = nullptr;
    }

    alignas(std::max_align_t) unsigned char _storage[Capacity];
    // Non-null exactly while `_storage` holds a live callable.
    const Ops* _ops = nullptr;
};

}  // namespace engine
