// The recording backend.
#include "platform/audio/SilentAudio.h"

#include <algorithm>

#include "platform/engine/Time.h"

namespace engine {

// Keeps the request as the voice's `started` snapshot, which Record copies for every later action,
// so each record names the clip and source without the caller passing them again.
VoiceId SilentAudio::Play(const AudioClip& clip, const VoiceRequest& request) {
    Voice v{_nextId++, {}, clip.length()};
    v.started.action = AudioAction::Play;
    v.started.clip = clip.name();
    v.started.source = std::string(request.sourceName);
    v.started.sourceId = request.sourceId;
    v.started.oneShot = request.oneShot;
    v.started.loop = request.loop;
    v.started.volume = request.volume;
    v.started.time = Time::time();
    v.started.frame = Time::frameCount();
    _voices.push_back(v);
    Record(AudioAction::Play, v);
    return v.id;
}

// Only the action and the time stamps are replaced. The volume is the voice's current one, so a
// Stop after SetVolume shows the new level while the earlier Play record keeps the old.
void SilentAudio::Record(AudioAction action, const Voice& voice) {
    AudioRecord r = voice.started;
    r.action = action;
    r.time = Time::time();
    r.frame = Time::frameCount();
    _records.push_back(std::move(r));
}

const SilentAudio::Voice* SilentAudio::Find(VoiceId voice) const {
    auto it = std::find_if(_voices.begin(), _voices.end(), [voice](const Voice& v) { return v.id == voice; });
    return it == _voices.end() ? nullptr : &*it;
}

SilentAudio::Voice* SilentAudio::Find(VoiceId voice) {
    return const_cast<Voice*>(static_cast<const SilentAudio*>(this)->Find(voice));
}

// Unknown or already ended voices leave no record, and neither does a voice that runs out in
// Update: a Stop record means an explicit stop of a live voice.
void SilentAudio::Stop(VoiceId voice) {
    auto it = std::find_if(_voices.begin(), _voices.end(), [voice](const Voice& v) { return v.id == voice; });
    if (it == _voices.end()) return;
    Record(AudioAction::Stop, *it);
    _voices.erase(it);
}

void SilentAudio::Pause(VoiceId voice) {
    Voice* v = Find(voice);
    // Pausing twice is recorded once; Resume likewise ignores a voice that isn't paused.
    if (!v || v->paused) return;
    v->paused = true;
    Record(AudioAction::Pause, *v);
}

void SilentAudio::Resume(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v || !v->paused) return;
    v->paused = false;
    Record(AudioAction::Resume, *v);
}

void SilentAudio::SetVolume(VoiceId voice, float volume) {
    // Changes the snapshot only, so volume changes add no record but show up in alive().
    if (Voice* v = Find(voice)) v->started.volume = volume;
}

bool SilentAudio::IsPlaying(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && !v->paused;
}

bool SilentAudio::IsAlive(VoiceId voice) const {
    return Find(voice) != nullptr;
}

std::vector<AudioRecord> SilentAudio::alive() const {
    std::vector<AudioRecord> out;
    out.reserve(_voices.size());
    for (const Voice& v : _voices) out.push_back(v.started);
    return out;
}

// Paused voices keep their elapsed time, and looping ones are never removed. With steps of 0.4 s a
// 1 s clip reaches 0.4, 0.8, then 1.2 and is dropped on the third call.
void SilentAudio::Update(float unscaledDt) {
    for (Voice& v : _voices)
        if (!v.paused) v.elapsed += unscaledDt;
    std::erase_if(_voices, [](const Voice& v) { return !v.started.loop && v.elapsed >= v.length; });
}

// Counts from the records, so ClearRecords sets it back to zero even while voices are alive.
int SilentAudio::PlayCount(const std::string& clip) const {
    return static_cast<int>(std::count_if(_records.begin(), _records.end(), [&](const AudioRecord& r) {
        return r.action == AudioAction::Play && r.clip == clip;
    }));
}

}  // namespace engine
