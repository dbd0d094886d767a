// Audio sources on the silent recorder: what is played, looped, stopped and paused, one-shots,
// sources switched off, volume changes during playback, and sources built from data.
#include <gtest/gtest.h>

#include "WavFile.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/SilentAudio.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "support/TempDir.h"

namespace engine {
namespace {

// Plays clips on an output that records actions instead of making sound, then compares its records
// and its living voices with the time passed in engine frames of 1/60 s. A test makes a source,
// acts on it, runs frames and reads the recorder. The module and recorder pointers come from the
// engine and must not be used once it is gone. The clip cache and the listener volume outlive the
// engine, so the fixture resets both between tests.
constexpr float DT = 1.0f / 60;

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        _assets.Write("audio/tick.wav", audio_test::MakeWav(8000, 1, 800));    // 0.1 s
        _assets.Write("audio/music.wav", audio_test::MakeWav(8000, 1, 8000));  // 1 s
        AudioClips::ClearCache();
        _engine = std::make_unique<Engine>(EngineConfig{_assets.path()});
        _audio = _engine->AddModule(std::make_unique<AudioModule>(AudioOutput::Silent));
        _recorder = _audio->recorder();
        RegisterEngineTypes();
        RegisterAudioTypes();
    }
    ~AudioSourceTest() override {
        // Ends the engine by hand, so that its sources are gone before the cache is emptied.
        _engine.reset();
        AudioClips::ClearCache();
        // The listener volume is static: left at 0.5 by the volume test, it would halve the
        // volumes later tests compare.
        AudioListener::SetVolume(1);
    }

    // A source configured before it enters the world, as data would configure it.
    AudioSource* MakeSource(const std::string& name, const char* clip, bool loop = false,
                            bool playOnAwake = false) {
        GameObject* o = _engine->CreateGameObject(name);
        o->SetActive(false);
        auto* s = o->AddComponent<AudioSource>();
        s->clip = clip ? AudioClips::Load(clip) : nullptr;
        s->loop = loop;
        s->playOnAwake = playOnAwake;
        o->SetActive(true);
        return s;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) _engine->Frame(DT);
    }
    // Needs at least one record, since back() on an empty list is undefined; tests check the count
    // or trigger an action first.
    const AudioRecord& Last() const { return _recorder->records().back(); }

    testsupport::TempDir _assets;
    std::unique_ptr<Engine> _engine;
    AudioModule* _audio = nullptr;
    SilentAudio* _recorder = nullptr;
};

TEST_F(AudioSourceTest, SilentOutputIsChosenWhenAsked) {
    EXPECT_TRUE(_audio->silent());
    EXPECT_STREQ(_audio->backend().name(), "silent");
}

TEST_F(AudioSourceTest, PlayRecordsClipSourceLoopAndTime) {
    AudioSource* music = MakeSource("Music", "music", true);
    Frames(3);
    music->Play();
    ASSERT_EQ(_recorder->records().size(), 1u);
    const AudioRecord& r = Last();
    EXPECT_EQ(r.action, AudioAction::Play);
    EXPECT_EQ(r.clip, "music");
    EXPECT_EQ(r.source, "Music");
    EXPECT_EQ(r.sourceId, music->GetInstanceID());
    EXPECT_TRUE(r.loop);
    EXPECT_FALSE(r.oneShot);
    // Three frames ran before Play, and the record carries the number of the frame it was made in.
    EXPECT_EQ(r.frame, 3);
    EXPECT_FLOAT_EQ(r.time, Time::time());
    EXPECT_TRUE(music->isPlaying());

    // A loop outlasts its clip.
    Frames(120);
    // 120 frames are 2 s, twice the length of the clip.
    EXPECT_TRUE(music->isPlaying());

    music->Stop();
    EXPECT_EQ(Last().action, AudioAction::Stop);
    EXPECT_EQ(Last().clip, "music");
    EXPECT_FALSE(music->isPlaying());
    EXPECT_TRUE(_recorder->alive().empty());
}

TEST_F(AudioSourceTest, NonLoopingClipEndsAfterItsLength) {
    AudioSource* tick = MakeSource("Tick", "tick");
    tick->Play();
    Frames(5);
    // 5 frames are about 0.083 s, just short of the clip's 0.1 s.
    EXPECT_TRUE(tick->isPlaying());
    Frames(2);  // 7 frames of 1/60 s > 0.1 s
    EXPECT_FALSE(tick->isPlaying());
    // Stopping an ended clip is no event.
    const size_t count = _recorder->records().size();
    tick->Stop();
    EXPECT_EQ(_recorder->records().size(), count);
}

TEST_F(AudioSourceTest, PlayAgainRestartsTheClip) {
    AudioSource* music = MakeSource("Music", "music");
    music->Play();
    Frames(30);
    music->Play();
    // Play, Stop, Play: the second Play first ends the running voice, and that stop is recorded
    // too.
    ASSERT_EQ(_recorder->records().size(), 3u);
    EXPECT_EQ(_recorder->records()[1].action, AudioAction::Stop);
    EXPECT_EQ(_recorder->records()[2].action, AudioAction::Play);
    Frames(40);  // 0.67 s after the restart: still playing although 1.2 s passed since the first start
    EXPECT_TRUE(music->isPlaying());
    // The restart replaced the old voice; had it only added one, two would be alive here.
    EXPECT_EQ(_recorder->alive().size(), 1u);
}

TEST_F(AudioSourceTest, OneShotsOverlapNeverLoopAndLeaveTheClipAlone) {
    // The source loops and has a clip of its own, so the checks below show that a one-shot takes
    // over neither.
    AudioSource* sfx = MakeSource("Sfx", "music", true);
    sfx->volume = 0.5f;
    auto tick = AudioClips::Load("tick");
    sfx->PlayOneShot(tick, 0.5f);
    sfx->PlayOneShot(tick);
    EXPECT_FALSE(sfx->isPlaying()) << "one-shots are not the source's clip";
    ASSERT_EQ(_recorder->PlayCount("tick"), 2);
    const AudioRecord& first = _recorder->records()[0];
    EXPECT_TRUE(first.oneShot);
    EXPECT_FALSE(first.loop);
    // Source volume times the one-shot's own scale: 0.5 * 0.5 = 0.25. The second call gives no
    // scale and keeps the source's 0.5.
    EXPECT_FLOAT_EQ(first.volume, 0.25f);
    EXPECT_FLOAT_EQ(_recorder->records()[1].volume, 0.5f);
    EXPECT_EQ(_recorder->alive().size(), 2u);

    // A null clip is ignored and adds no record, so the count stays at the two one-shots above.
    sfx->PlayOneShot(nullptr);
    EXPECT_EQ(_recorder->records().size(), 2u);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabled) {
    AudioSource* music = MakeSource("Music", "music", true, true);
    EXPECT_TRUE(music->isPlaying());
    music->SetEnabled(false);
    music->SetEnabled(true);
    EXPECT_TRUE(music->isPlaying());
    // One play from the first activation and one from enabling again: playOnAwake acts each time
    // the source is switched on, not once per lifetime.
    EXPECT_EQ(_recorder->PlayCount("music"), 2);
}

TEST_F(AudioSourceTest, SwitchingASourceOffStopsEverythingItPlays) {
    struct Case {
        const char* how;
        std::function<void(AudioSource&)> switchOff;
    };
    const Case cases[] = {
        {"disable", [](AudioSource& s) { s.SetEnabled(false); }},
        {"deactivate", [](AudioSource& s) { s.gameObject()->SetActive(false); }},
        {"destroy",
         [this](AudioSource& s) {
             // Destruction is checked after one more frame, not right after the call.
             Destroy(s.gameObject());
             Frames(1);
         }},
    };
    for (const Case& c : cases) {
        // The recorder is shared by the three cases; without this the stops of earlier cases would
        // be counted again.
        _recorder->ClearRecords();
        AudioSource* s = MakeSource(c.how, "music", true);
        s->Play();
        s->PlayOneShot(AudioClips::Load("tick"));
        c.switchOff(*s);
        int stops = 0;
        for (const AudioRecord& r : _recorder->records()) stops += r.action == AudioAction::Stop;
        // One stop for the looping clip and one for the one-shot, which must not play on after its
        // source is off.
        EXPECT_EQ(stops, 2) << c.how;
        EXPECT_TRUE(_recorder->alive().empty()) << c.how;
    }
}

TEST_F(AudioSourceTest, DisabledSourceStaysSilentUntilEnabledAndPlayed) {
    AudioSource* music = MakeSource("Music", "music", true);
    music->SetEnabled(false);
    music->Play();
    music->PlayOneShot(AudioClips::Load("tick"));
    // Calls on a disabled source are dropped, not queued: enabling it below still plays nothing
    // until Play is called again.
    EXPECT_TRUE(_recorder->records().empty());
    EXPECT_FALSE(music->isPlaying());

    music->SetEnabled(true);
    EXPECT_TRUE(_recorder->records().empty()) << "playOnAwake is off";
    music->Play();
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsTheClipUntilUnPaused) {
    AudioSource* tick = MakeSource("Tick", "tick");
    tick->Play();
    Frames(3);
    tick->Pause();
    EXPECT_EQ(Last().action, AudioAction::Pause);
    EXPECT_FALSE(tick->isPlaying());
    // 30 frames are 0.5 s, five times the clip's length, so it would have ended if the pause
    // counted.
    Frames(30);  // paused time does not count
    tick->UnPause();
    EXPECT_EQ(Last().action, AudioAction::Resume);
    EXPECT_TRUE(tick->isPlaying());
    Frames(2);
    // 3 frames before the pause and 2 after make 5, about 0.083 s of 0.1 s. Two more make 7, about
    // 0.117 s, and the clip is over.
    EXPECT_TRUE(tick->isPlaying());
    Frames(2);
    EXPECT_FALSE(tick->isPlaying());
}

TEST_F(AudioSourceTest, VolumeMuteAndListenerApplyFromTheNextFrame) {
    AudioSource* music = MakeSource("Music", "music", true);
    music->volume = 0.8f;
    music->Play();
    // Play uses the current volume at once; only later changes wait for a frame.
    EXPECT_FLOAT_EQ(_recorder->alive()[0].volume, 0.8f);

    music->volume = 0.4f;
    Frames(1);
    EXPECT_FLOAT_EQ(_recorder->alive()[0].volume, 0.4f);

    music->mute = true;
    Frames(1);
    EXPECT_FLOAT_EQ(_recorder->alive()[0].volume, 0.0f);
    EXPECT_TRUE(music->isPlaying()) << "a muted source keeps playing";

    music->mute = false;
    AudioListener::SetVolume(0.5f);
    Frames(1);
    // Source volume times listener volume: 0.4 * 0.5 = 0.2. Unmuting brings back the source's own
    // volume, which mute left untouched.
    EXPECT_FLOAT_EQ(_recorder->alive()[0].volume, 0.2f);
}

TEST_F(AudioSourceTest, SourceWithoutClipWarnsOnceAndPlaysNothing) {
    LogCapture log;
    AudioSource* empty = MakeSource("Empty", nullptr);
    empty->Play();
    empty->Play();
    EXPECT_TRUE(_recorder->records().empty());
    // Two Play calls but one warning, so a source played over and over does not flood the log.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("'Empty'", LogLevel::Warning));
}

TEST_F(AudioSourceTest, MissingClipFileWarnsAndPlaysNothing) {
    LogCapture log;
    AudioSource* s = MakeSource("Win", "win_jingle");
    // This warning comes from loading the clip inside MakeSource. The source is left with a null
    // clip, and neither Play nor PlayOneShot records anything for it.
    EXPECT_TRUE(log.Contains("win_jingle", LogLevel::Warning));
    s->Play();
    s->PlayOneShot(AudioClips::Load("win_jingle"));
    EXPECT_TRUE(_recorder->records().empty());
}

TEST_F(AudioSourceTest, SourcesFromDataPlayOnAwake) {
    auto templ = Resources::FromJson(Json::parse(R"({"name": "Jukebox", "root": {"name": "Jukebox",
        "components": [{"type": "AudioSource", "clip": "music", "volume": 0.5, "loop": true, "mute": false,
                        "playOnAwake": true}]}})"),
                                     "jukebox.json");
    ASSERT_TRUE(templ);
    GameObject* o = Instantiate(*templ);
    ASSERT_TRUE(o && o->GetComponent<AudioSource>());
    // Neither Play nor a frame was needed: instantiating the template wakes the source, which
    // starts its clip at once with the volume and loop from the data.
    ASSERT_EQ(_recorder->records().size(), 1u);
    EXPECT_EQ(Last().clip, "music");
    EXPECT_EQ(Last().source, "Jukebox");
    EXPECT_TRUE(Last().loop);
    EXPECT_FLOAT_EQ(Last().volume, 0.5f);
}

TEST_F(AudioSourceTest, DataWithAClipOfTheWrongKindIsALoadError) {
    LogCapture log;
    auto templ = Resources::FromJson(
        Json::parse(R"({"name": "Bad", "root": {"components": [{"type": "AudioSource", "clip": 3}]}})"),
        "bad.json");
    // A number cannot name a clip, so the whole template is refused with an error, whereas a name
    // without a file only warns.
    EXPECT_FALSE(templ);
    EXPECT_TRUE(log.Contains("clip", LogLevel::Error));
}

}  // namespace
}  // namespace engine
