// Samples the active pointer source at the start of every frame and publishes the result to
// Input. The app forwards its SDL events here; whichever source is active decides what they mean.
#pragma once

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/input/PointerSource.h"

namespace engine {

class InputModule : public EngineModule {
public:
    // Starts without a source: the pointer stays up at (0, 0) until one is set.
    InputModule();
    ~InputModule() override;

    // Replaces the active source (null for none) and returns it, so the caller can keep
    // configuring it. A pointer held by the old source reads as released in the next frame
    // unless the new one holds it too, so no press is left without its release.
    template <typename T>
    T* SetSource(std::unique_ptr<T> source) {
        T* raw = source.get();
        _source = std::move(source);
        _switched = true;
        return raw;
    }
    PointerSource* source() const { return _source.get(); }

    void HandleEvent(const SDL_Event& event);
    void SampleInput() override;

private:
    std::unique_ptr<PointerSource> _source;
    bool _switched = false;
};

}  // namespace engine
