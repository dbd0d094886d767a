// Choosing the output: the SDL_mixer device on the dummy driver, and the fallback to the silent
// recorder with exactly one log line when there is no device.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "WavFile.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SdlMixerAudio.h"
#include "platform/engine/Log.h"
#include "support/TempDir.h"

namespace engine {
namespace {

// Sets SDL's driver variable for one test, opens the audio output and checks which backend results
// and what was logged. The variable has to be set before the module or the backend is created,
// because that is when the driver is chosen. The helper puts the former value back when the test
// ends, so no test inherits another's driver. Tests that need a real device skip themselves where
// SDL cannot open one.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // Copied before setenv, which may invalidate the pointer from getenv. An empty optional
        // means the variable was not set, so the destructor removes it instead of leaving it
        // blank.
        if (const char* old = std::getenv(name)) _old = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (_old)
            ::setenv(_name, _old->c_str(), 1);
        else
            ::unsetenv(_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive this object; the string literals used
    // here do.
    const char* _name;
    std::optional<std::string> _old;
};

class AudioModuleTest : public ::testing::Test {
protected:
    AudioModuleTest() {
        _assets.Write("audio/tone.wav", audio_test::MakeWav(22050, 1, 44100));  // 2 s
        AudioClips::ClearCache();
    }
    ~AudioModuleTest() override { AudioClips::ClearCache(); }

    testsupport::TempDir _assets;
    Engine _engine{EngineConfig{_assets.path()}};
};

TEST_F(AudioModuleTest, DeviceOpensOnTheDummyDriverOrFallsBackWithOneLine) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    LogCapture log;
    auto* audio = _engine.AddModule(std::make_unique<AudioModule>(AudioOutput::Device));
    // Even on the way to a skip, the fallback has to have logged its single warning.
    if (audio->silent()) {
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains("No audio device", LogLevel::Warning));
        GTEST_SKIP() << "no SDL audio device here: " << log.Lines().front().text;
    }
    EXPECT_STREQ(audio->backend().name(), "sdl_mixer");
    EXPECT_TRUE(log.Lines().empty());

    GameObject* o = _engine.CreateGameObject("Music");
    // Inactive while it is being set up, so the source does not wake before clip, loop and
    // playOnAwake have their values.
    o->SetActive(false);
    auto* source = o->AddComponent<AudioSource>();
    source->clip = AudioClips::Load("tone");
    source->loop = true;
    source->playOnAwake = false;
    o->SetActive(true);

    source->Play();
    EXPECT_TRUE(source->isPlaying());
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());

    source->Play();
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioModuleTest, MissingDeviceFallsBackToSilentWithExactlyOneLine) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
    LogCapture log;
    auto* audio = _engine.AddModule(std::make_unique<AudioModule>(AudioOutput::Device));
    EXPECT_TRUE(audio->silent());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    EXPECT_TRUE(log.Contains("sounds are recorded, not played"));
}

TEST_F(AudioModuleTest, SilentOutputNeverTouchesTheDevice) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
    LogCapture log;
    auto* audio = _engine.AddModule(std::make_unique<AudioModule>(AudioOutput::Silent));
    EXPECT_TRUE(audio->silent());
    // The driver named above makes a device open fail with a warning, as the previous test shows;
    // an empty log therefore means none was tried.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AudioModuleTest, OnlyOneDeviceBackendAtATime) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    std::string error;
    auto first = SdlMixerAudio::Open(error);
    if (!first) GTEST_SKIP() << "no SDL audio device here: " << error;
    EXPECT_FALSE(SdlMixerAudio::Open(error));
    EXPECT_NE(error.find("already open"), std::string::npos);
    // Destroying the first backend gives the device up, so the next Open succeeds in the same
    // process.
    first.reset();
    EXPECT_TRUE(SdlMixerAudio::Open(error)) << error;
}

}  // namespace
}  // namespace engine
