// Stand-in for the engine's video player: it plays nothing, but keeps the address it was given and
// whether it plays, and records every change (source, play, pause) in order, as a view would show.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {

class VideoPlayer : public Behaviour {
public:
    // Set from data or code.
    std::string url;
    bool isLooping = true;

    void SetUrl(const std::string& address);
    void Play();
    void Pause();
    bool isPlaying() const { return _playing; }
    // "source:ADDRESS", "play" and "pause" in the order they happened.
    const std::vector<std::string>& Record() const { return _record; }

    bool UsesFrameCallbacks() const override { return false; }

private:
    bool _playing = false;
    std::vector<std::string> _record;
};

}  // namespace engine
