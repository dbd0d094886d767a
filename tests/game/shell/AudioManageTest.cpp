// The sound manager against the silent recorder: which switch gates which sound, when switch
// changes take effect, the music around ads and settings, and one manager across scenes.
#include "ShellFixture.h"
#include "game/shell/AudioManage.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"

namespace {

using shelltest::AudioObject;

// Most cases store the switches through DataPlayer, take a manager from Boot, call its sound
// methods and then count what the recorder logged by clip, source or loop flag. The manager works
// from the switch values it read at start or at the last ReSetSound, so switches written before
// Boot count at once and later ones wait. The manager sits in the static AudioManage::Instance and
// survives scene loads, which is why Boot removes the old one before loading a scene that carries
// a new one.
class AudioManageTest : public shelltest::ShellFixture {
protected:
    // A fresh manager that reads the switches as they are stored now.
    AudioManage& Boot() {
        // A manager left from an earlier call would keep Instance and its old switch values, and
        // the new scene's manager would be dropped as a copy. The frame lets the destruction
        // finish before the scene loads.
        if (AudioManage* old = AudioManage::Instance.Get()) {
            engine::Destroy(old->gameObject());
            Frames(1);
        }
        WriteScene("Boot", {AudioObject()});
        LoadNow("Boot");
        Frames(1);
        AudioManage* manager = AudioManage::Instance.Get();
        EXPECT_NE(manager, nullptr);
        return *manager;
    }
    // Asks for each of the seven clips once and for one vibration, so the count expected per clip
    // is 1 or 0. SoundPlayStickmanDie is heard as "death" and SoundPlayDaiBac as "shot".
    static void PlayEverything(AudioManage& a) {
        a.PlayBackgroundSound();
        a.PlayerClickSound();
        a.SoundPlayBomb();
        a.SoundPlayStickmanDie();
        a.SoundPlayDaiBac();
        a.PlayerWinSound();
        a.PlayerLoseSound();
        a.PlayerVib();
    }
};

struct SwitchCase {
    const char* label;
    bool sfx, music, vib;
};

TEST_F(AudioManageTest, EachSoundFollowsItsOwnSwitch) {
    // Three of the rows turn off a single switch, so a sound tied to the wrong one fails there.
    // With "effects off", the four effects must count 0 while the music, both jingles and the
    // vibration still count 1.
    const SwitchCase cases[] = {
        {"all on", true, true, true},     {"effects off", false, true, true},
        {"music off", true, false, true}, {"vibration off", true, true, false},
        {"all off", false, false, false},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The switches are written before Boot because the manager reads them as it starts. Every
        // row writes all three, so nothing carries over from the row before.
        c.sfx ? DataPlayer::EnableSfx() : DataPlayer::DisableSfx();
        c.music ? DataPlayer::EnableMusic() : DataPlayer::DisableMusic();
        c.vib ? DataPlayer::EnableVib() : DataPlayer::DisableVib();
        AudioManage& a = Boot();
        // Both records outlive a row, so they are emptied after booting; the counts below then
        // come from PlayEverything alone.
        audio->ClearRecords();
        engine::Vibrator::ClearRecord();

        PlayEverything(a);

        const int effect = c.sfx ? 1 : 0;
        for (const char* clip : {"click", "bomb", "death", "shot"}) EXPECT_EQ(Plays(clip), effect) << clip;
        // The jingles belong to the music switch, not to the effects.
        const int music = c.music ? 1 : 0;
        for (const char* clip : {"music", "win", "lose"}) EXPECT_EQ(Plays(clip), music) << clip;
        EXPECT_EQ(engine::Vibrator::vibrationCount(), c.vib ? 1 : 0);
        if (c.vib) {
            EXPECT_EQ(engine::Vibrator::lastMilliseconds(), 75);
        }
    }
}

TEST_F(AudioManageTest, EffectsAndJinglesPlayOnTheEffectsSourceMusicOnItsOwn) {
    AudioManage& a = Boot();
    a.PlayBackgroundSound();
    a.PlayerWinSound();
    // The exact count guards the indexes below and rules out an extra play. Records stand in call
    // order: the music first, then the jingle.
    ASSERT_EQ(audio->records().size(), 2u);
    EXPECT_EQ(audio->records()[0].source, "Music");
    EXPECT_TRUE(audio->records()[0].loop);
    EXPECT_EQ(audio->records()[1].source, "Audio");
    EXPECT_TRUE(audio->records()[1].oneShot);
    EXPECT_FALSE(a.source->loop);
}

TEST_F(AudioManageTest, StoreChangesTakeEffectOnlyWithReSetSound) {
    AudioManage& a = Boot();
    // The manager already holds the "on" values from Boot, so these writes reach the store but not
    // the three calls that follow.
    DataPlayer::DisableSfx();
    DataPlayer::DisableMusic();
    DataPlayer::DisableVib();
    a.PlayerClickSound();
    a.PlayerWinSound();
    a.PlayerVib();
    EXPECT_EQ(Plays("click"), 1);
    EXPECT_EQ(Plays("win"), 1);
    EXPECT_EQ(engine::Vibrator::vibrationCount(), 1);

    a.ReSetSound();
    audio->ClearRecords();
    PlayEverything(a);
    EXPECT_TRUE(audio->records().empty());
    // The sound records were cleared above but the vibration count was not: this 1 is the earlier
    // vibration, and PlayEverything added none.
    EXPECT_EQ(engine::Vibrator::vibrationCount(), 1);
}

TEST_F(AudioManageTest, MusicPausesForAnAdAndComesBackAfterIt) {
    AudioManage& a = Boot();
    a.PlayBackgroundSound();
    a.TurnBGMusic(false);
    EXPECT_FALSE(a.bgSource->enabled());
    EXPECT_FALSE(Sounding("music"));
    // A level starting while the ad's hook holds the source off stays silent.
    a.PlayBackgroundSound();
    EXPECT_FALSE(Sounding("music"));

    a.TurnBGMusic(true);
    EXPECT_TRUE(a.bgSource->enabled());
    EXPECT_TRUE(Sounding("music"));
    // Taken after the music came back, so the second TurnBGMusic(true) is measured against it
    // whatever the total is by now.
    const int plays = Plays("music");
    // After an ad that never paused it, the track keeps its place instead of starting over.
    a.TurnBGMusic(true);
    EXPECT_EQ(Plays("music"), plays);
}

TEST_F(AudioManageTest, MusicSwitchedOffStaysSilentAfterAnAd) {
    DataPlayer::DisableMusic();
    AudioManage& a = Boot();
    a.TurnBGMusic(false);
    a.TurnBGMusic(true);
    Frames(2);
    EXPECT_EQ(Plays("music"), 0);
    // The source's enabled flag and the music switch are separate: the source is given back after
    // the ad even though the switch keeps it silent.
    EXPECT_TRUE(a.bgSource->enabled());
}

TEST_F(AudioManageTest, SettingsTurningMusicOnStartItAtOnce) {
    DataPlayer::DisableMusic();
    AudioManage& a = Boot();
    // The settings panel's order: music source on, switch stored, switches re-read.
    a.TurnBGMusic(true);
    // At this point the source is on but the manager still holds the old "off", so it is
    // ReSetSound that has to start the track, and to start it once.
    DataPlayer::EnableMusic();
    a.ReSetSound();
    EXPECT_TRUE(Sounding("music"));
    EXPECT_EQ(Plays("music"), 1);
}

TEST_F(AudioManageTest, ClipsNamedInDataAreUsedAndUnnamedOnesFallBackToTheGameSounds) {
    nlohmann::json object = AudioObject();
    // Component 1 of the shared object takes the clip names. Naming "lose" for the win sound makes
    // the data's choice audible, since the default would play "win".
    object["components"][1]["winSound"] = "lose";
    WriteScene("Boot", {object});
    LoadNow("Boot");
    AudioManage& a = *AudioManage::Instance.Get();
    a.PlayerWinSound();
    a.SoundPlayDaiBac();
    EXPECT_EQ(Plays("lose"), 1);
    EXPECT_EQ(Plays("shot"), 1);
}

TEST_F(AudioManageTest, TheFirstManagerStaysWhenALaterSceneBringsAnother) {
    WriteScene("Boot", {AudioObject()});
    WriteScene("Game", {AudioObject("AudioCopy", true)});
    LoadNow("Boot");
    Frames(1);
    AudioManage* first = AudioManage::Instance.Get();
    ASSERT_NE(first, nullptr);

    LoadNow("Game");
    Frames(1);
    EXPECT_EQ(AudioManage::Instance.Get(), first);
    EXPECT_EQ(engine::GameObject::Find("AudioCopy"), nullptr);
    EXPECT_EQ(engine::FindObjectsOfType<AudioManage>().size(), 1u);
    // The copy's music never keeps sounding.
    for (const auto& voice : audio->alive()) EXPECT_NE(voice.source, "Music") << "a copy's music is alive";

    // A source's name cannot tell the first manager's music from a copy's, as both are called
    // "Music". The play is therefore matched by the source's instance ID.
    audio->ClearRecords();
    first->PlayBackgroundSound();
    ASSERT_EQ(audio->records().size(), 1u);
    EXPECT_EQ(audio->records()[0].sourceId, first->bgSource->GetInstanceID());
}

}  // namespace
