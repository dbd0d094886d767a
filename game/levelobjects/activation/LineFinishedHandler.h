// Binds one handler of a level object to the finished-line event for as long as the object lives,
// so a component of a level that has been left is never called.
#pragma once

#include "game/core/LinesDrawer.h"

template <typename T>
class LineFinishedHandler {
public:
    LineFinishedHandler() = default;
    LineFinishedHandler(const LineFinishedHandler&) = delete;
    LineFinishedHandler& operator=(const LineFinishedHandler&) = delete;
    ~LineFinishedHandler() { Unbind(); }

    // Called before the component's first frame (Start).
    void Bind(T* owner, void (T::*handler)()) {
        Unbind();
        _owner = owner;
        _handler = handler;
        LinesDrawer::onCompleteDrawing.Subscribe(owner, handler);
    }
    // Called when the component is destroyed; safe to call twice.
    void Unbind() {
        if (!_owner) return;
        LinesDrawer::onCompleteDrawing.Unsubscribe(_owner, _handler);
        _owner = nullptr;
    }
    bool IsBound() const { return _owner != nullptr; }

private:
    T* _owner = nullptr;
    void (T::*_handler)() = nullptr;
};
