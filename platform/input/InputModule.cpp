// Frame sampling of the pointer.
#include "platform/input/InputModule.h"

#include "platform/engine/Time.h"
#include "platform/input/Input.h"

namespace engine {

InputModule::InputModule() {
    // The state is static and outlives the module, so a new module clears what an earlier one may
    // have left.
    Input::s_state = {};
}

InputModule::~InputModule() {
    Input::s_state = {};
}

void InputModule::HandleEvent(const SDL_Event& event) {
    if (_source) _source->HandleEvent(event);
}

void InputModule::SampleInput() {
    PointerState& state = Input::s_state;
    // Read before Sample overwrites the state; the release check below needs it.
    const bool wasHeld = state.held;
    if (_source) {
        _source->Sample(state, Time::unscaledDeltaTime());
    } else {
        state.held = false;
        state.pressedThisFrame = false;
        state.releasedThisFrame = false;
        state.touchCount = 0;
    }
    if (_switched && wasHeld && !state.held) state.releasedThisFrame = true;
    // Cleared so that the added release comes only once.
    _switched = false;
}

}  // namespace engine
