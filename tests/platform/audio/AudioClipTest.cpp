// Clips from WAV files: length and format, the cache, missing and broken files, and clip fields
// read from data.
#include <gtest/gtest.h>

#include "WavFile.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClips.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "support/TempDir.h"

namespace engine {
namespace {

// Turns clip names into clips and checks the result or the logged warning. Each test works on WAV
// files in its own temporary assets folder and loads them by their path under audio/, without the
// extension. The clip cache is shared by the whole process, so the fixture clears it before and
// after each test; a clip from an earlier test's folder could be returned otherwise.
class AudioClipTest : public ::testing::Test {
protected:
    AudioClipTest() {
        _assets.Write("audio/beep.wav", audio_test::MakeWav(8000, 1, 4000));
        _assets.Write("audio/sfx/stereo.wav", audio_test::MakeWav(22050, 2, 11025));
        AudioClips::ClearCache();
    }
    ~AudioClipTest() override { AudioClips::ClearCache(); }

    // Must stay above the engine, which is built from its path; destruction runs in reverse, so
    // the folder outlives the engine.
    testsupport::TempDir _assets;
    Engine _engine{EngineConfig{_assets.path()}};
};

TEST_F(AudioClipTest, LoadsLengthAndFormatFromTheFile) {
    AudioClipPtr beep = AudioClips::Load("beep");
    ASSERT_TRUE(beep);
    EXPECT_EQ(beep->name(), "beep");
    EXPECT_EQ(beep->file(), _assets.File("audio/beep.wav"));
    EXPECT_FLOAT_EQ(beep->length(), 0.5f);
    EXPECT_EQ(beep->frequency(), 8000);
    EXPECT_EQ(beep->channels(), 1);

    AudioClipPtr stereo = AudioClips::Load("sfx/stereo");
    ASSERT_TRUE(stereo);
    // 11025 frames at 22050 Hz are 0.5 s. The length counts frames, not the samples of both
    // channels, which would give 1 s.
    EXPECT_FLOAT_EQ(stereo->length(), 0.5f);
    EXPECT_EQ(stereo->channels(), 2);
    EXPECT_NE(stereo->id(), beep->id());
}

TEST_F(AudioClipTest, EachFileIsReadOnce) {
    AudioClipPtr first = AudioClips::Load("beep");
    _assets.Write("audio/beep.wav", "changed on disk");
    // The new bytes are no WAV file, so only the cache can still give the same clip.
    EXPECT_EQ(AudioClips::Load("beep"), first);
}

TEST_F(AudioClipTest, MissingFileWarnsAndIsFoundOnceItExists) {
    LogCapture log;
    EXPECT_FALSE(AudioClips::Load("fanfare"));
    EXPECT_TRUE(log.Contains("fanfare", LogLevel::Warning));
    EXPECT_TRUE(log.Contains(_assets.File("audio/fanfare.wav"), LogLevel::Warning));

    _assets.Write("audio/fanfare.wav", audio_test::MakeWav(8000, 1, 800));
    // The earlier failure was not cached: the same name is looked up on disk again.
    EXPECT_TRUE(AudioClips::Load("fanfare"));
}

TEST_F(AudioClipTest, UnreadableFileWarnsAndGivesNoClip) {
    _assets.Write("audio/broken.wav", "RIFF....WAVEnot really");
    LogCapture log;
    EXPECT_FALSE(AudioClips::Load("broken"));
    EXPECT_TRUE(log.Contains("cannot be read", LogLevel::Warning));
}

TEST_F(AudioClipTest, NamesCannotLeaveTheAudioFolder) {
    _assets.Write("secret.wav", audio_test::MakeWav(8000, 1, 80));
    for (const char* name :
         {"../secret", "/etc/passwd", "", "a//b", "sfx/", "beep.wav", "a b", "sfx\\beep"}) {
        LogCapture log;
        EXPECT_FALSE(AudioClips::IsValidName(name)) << name;
        EXPECT_FALSE(AudioClips::Load(name)) << name;
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << name;
    }
    for (const char* name : {"beep", "sfx/stereo", "Level_2-win"})
        EXPECT_TRUE(AudioClips::IsValidName(name)) << name;
}

TEST_F(AudioClipTest, DataFieldsNameClipsAndMissingFilesOnlyWarn) {
    struct Case {
        Json value;
        bool ok;
        bool hasClip;
    };
    // Null and a well-formed name without a file are valid data that give no clip; a number or a
    // malformed name is a load error.
    const Case cases[] = {{"beep", true, true},
                          {"nothing_here", true, false},
                          {nullptr, true, false},
                          {5, false, false},
                          {"../secret", false, false}};
    LogCapture log;
    for (const Case& c : cases) {
        LoadContext ctx;
        ctx.file = "test.json";
        // The field starts with a clip, so a null result shows that Read emptied it and did not
        // just leave it alone.
        AudioClipPtr clip = AudioClips::Load("sfx/stereo");
        EXPECT_EQ(FieldCodec<AudioClipPtr>::Read(c.value, clip, ctx), c.ok) << c.value.dump();
        EXPECT_EQ(ctx.errors.empty(), c.ok) << c.value.dump();
        if (c.ok) {
            EXPECT_EQ(static_cast<bool>(clip), c.hasClip) << c.value.dump();
        }
    }
    EXPECT_TRUE(log.Contains("nothing_here", LogLevel::Warning));
}

}  // namespace
}  // namespace engine
