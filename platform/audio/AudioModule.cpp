// Output selection and the per-frame upkeep of voices.
#include "platform/audio/AudioModule.h"

#include <algorithm>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/audio/SdlMixerAudio.h"
#include "platform/audio/SilentAudio.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace engine {

namespace {
std::unique_ptr<AudioBackend> OpenOutput(AudioOutput output) {
    if (output == AudioOutput::Device) {
        std::string error;
        if (auto device = SdlMixerAudio::Open(error)) return device;
        Log::Warningf("No audio device ({}); sounds are recorded, not played", error);
    }
    return std::make_unique<SilentAudio>();
}
}  // namespace

AudioModule::AudioModule(AudioOutput output) : AudioModule(OpenOutput(output)) {}

AudioModule::AudioModule(std::unique_ptr<AudioBackend> backend) : _backend(std::move(backend)) {
    // Guarantees a backend, which backend() dereferences without a check. The cast below looks at
    // the object actually in use, so silent() is also true after a fallback from a missing device.
    if (!_backend) _backend = std::make_unique<SilentAudio>();
    _recorder = dynamic_cast<SilentAudio*>(_backend.get());
}

AudioModule::~AudioModule() {
    // Sources can outlive the module. Detaching clears their pointer to it, so a later Stop or
    // OnDestroy on them does not reach a destroyed backend.
    for (AudioSource* s : _sources) s->Detach();
}

void AudioModule::Register(AudioSource* source) {
    if (std::find(_sources.begin(), _sources.end(), source) == _sources.end()) _sources.push_back(source);
}

void AudioModule::Unregister(AudioSource* source) {
    std::erase(_sources, source);
}

void AudioModule::EndOfFrame() {
    // Unscaled time keeps the backend on real time even when game time is slowed or stopped.
    _backend->Update(Time::unscaledDeltaTime());
    for (AudioSource* s : _sources) s->PushVolume();
}

}  // namespace engine
