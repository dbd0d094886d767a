// Chooses the sound output and keeps the sources' voices in step once a frame. The device is
// SDL_mixer; headless runs ask for the silent recorder, and a missing device falls back to it with
// one log line, so starting never fails for want of sound.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/engine/Engine.h"

namespace engine {

class AudioSource;
class SilentAudio;

enum class AudioOutput { Device, Silent };

class AudioModule : public EngineModule {
public:
    explicit AudioModule(AudioOutput output = AudioOutput::Device);
    explicit AudioModule(std::unique_ptr<AudioBackend> backend);
    ~AudioModule() override;

    AudioBackend& backend() const { return *_backend; }
    // The recorder when the output is silent, else null.
    SilentAudio* recorder() const { return _recorder; }
    bool silent() const { return _recorder != nullptr; }

    void EndOfFrame() override;

private:
    friend class AudioSource;
    void Register(AudioSource* source);
    void Unregister(AudioSource* source);

    std::unique_ptr<AudioBackend> _backend;
    SilentAudio* _recorder = nullptr;
    std::vector<AudioSource*> _sources;
};

}  // namespace engine
