// An engine of the test's own for shell scenarios: a temporary assets folder (the game's sounds,
// scenes the test writes), the silent audio recorder, tweens, a fresh progress store, a recording
// address opener and a cleared vibrator record.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/core/DataPlayer.h"
#include "game/shell/ShellTypes.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/SilentAudio.h"
#include "platform/device/Application.h"
#include "platform/device/RecordingUrlOpener.h"
#include "platform/device/Vibrator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"
#include "platform/net/Reachability.h"
#include "platform/storage/AppDataFolder.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/tween/TweenManager.h"
#include "support/TempDir.h"

namespace shelltest {

// Builds an engine around two temporary folders, one for assets and one for saved data, and puts
// the process-wide settings back afterwards. The constructor points storage at the temporary
// folder first, then creates the engine with its modules and registers the component types. A test
// next writes scenes, loads them and moves time on with Frames or Seconds. The step of 1/64 s is
// exact in binary, so 64 frames add up to one second without rounding.
inline constexpr float FRAME = 1.0f / 64;

class ShellFixture : public ::testing::Test {
protected:
    ShellFixture() {
        // copy_file does not create missing folders, so the target folder has to exist first.
        std::filesystem::create_directories(_assets.File("audio"));
        for (const char* clip : {"win", "lose", "click", "bomb", "shot", "death", "music"}) {
            std::filesystem::copy_file(std::string(INKWARD_SOURCE_DIR) + "/assets/audio/" + clip + ".wav",
                                       _assets.File(std::string("audio/") + clip + ".wav"));
        }
        // Both paths are set before DataPlayer is reset, so that progress is read from and written
        // to this test's own folder.
        engine::AppDataFolder::SetRoot(_data.path());
        engine::KeyValueStore::SetDefaultPath(_data.File("settings.db"));
        DataPlayer::ResetForTests();
        engine::Reachability::SetOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        engine::Vibrator::ClearRecord();
        // The opener is handed over to Application; urls only borrows it and is no longer valid
        // once the destructor replaces the opener.
        urls = engine::Application::SetUrlOpener(std::make_unique<engine::RecordingUrlOpener>());
        engine::AudioClips::ClearCache();
        eng = std::make_unique<engine::Engine>(engine::EngineConfig{_assets.path()});
        engine::InstallTweens(*eng);
        audio =
            eng->AddModule(std::make_unique<engine::AudioModule>(engine::AudioOutput::Silent))->recorder();
        // Scene files name components by type string, so the types are registered before a test
        // can load its first scene.
        engine::RegisterEngineTypes();
        engine::RegisterAudioTypes();
        RegisterShellTypes();
    }
    ~ShellFixture() override {
        // The engine goes first, while the folders and settings it was built on are still in
        // place. The borrowed audio pointer must not be used after this.
        eng.reset();
        engine::AudioClips::ClearCache();
        // The type is spelled out because it cannot be deduced from nullptr.
        engine::Application::SetUrlOpener<engine::UrlOpener>(nullptr);
        engine::Reachability::SetOverride(std::nullopt);
        engine::Time::SetTimeScale(1);
        DataPlayer::ResetForTests();
        // The store is closed while its file still exists: the temporary folders are members, so
        // they are removed only after this body ends.
        engine::KeyValueStore::CloseDefault();
        engine::KeyValueStore::SetDefaultPath("");
        engine::AppDataFolder::SetRoot("");
    }

    // Writes assets/scenes/NAME.json with these root objects.
    void WriteScene(const std::string& name, const std::vector<nlohmann::json>& objects) {
        nlohmann::json scene = {{"name", name}, {"objects", nlohmann::json::array()}};
        for (const auto& o : objects) scene["objects"].push_back(o);
        _assets.Write("scenes/" + name + ".json", scene.dump());
    }
    // A failed ASSERT leaves only this helper, not the calling test, which carries on with its
    // next line.
    void LoadNow(const std::string& name) { ASSERT_TRUE(eng->LoadSceneNow(name)) << name; }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) eng->Frame(FRAME);
    }
    void Seconds(float seconds) { eng->RunFor(seconds, FRAME); }

    int Plays(const std::string& clip) const { return audio->PlayCount(clip); }
    // Tells whether a voice with this clip is alive now, whereas Plays counts starts, so a restart
    // shows in Plays even when the clip sounds both before and after.
    bool Sounding(const std::string& clip) const {
        for (const auto& voice : audio->alive())
            if (voice.clip == clip) return true;
        return false;
    }

    testsupport::TempDir _assets;
    testsupport::TempDir _data;
    std::unique_ptr<engine::Engine> eng;
    engine::SilentAudio* audio = nullptr;
    engine::RecordingUrlOpener* urls = nullptr;
};

// The sound manager object the way the first scene carries it.
inline nlohmann::json AudioObject(const std::string& name = "Audio", bool musicPlaysOnAwake = false) {
    // References are paths built from the name: with "Audio", source points to "Audio" itself and
    // bgSource to its child "Audio/Music".
    return {
        {"name", name},
        {"components",
         {{{"type", "AudioSource"}, {"playOnAwake", false}},
          {{"type", "AudioManage"}, {"source", {{"ref", name}}}, {"bgSource", {{"ref", name + "/Music"}}}}}},
        {"children",
         {{{"name", "Music"},
           {"components",
            {{{"type", "AudioSource"},
              {"clip", "music"},
              {"loop", true},
              {"playOnAwake", musicPlaysOnAwake}}}}}}}};
}

}  // namespace shelltest
