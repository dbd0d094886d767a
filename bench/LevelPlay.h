// A level of the game played headless the way `--autoplay` plays it: a fresh runtime, the game
// scene at the level, its guide line drawn by a scripted finger, frames of 1/60 s until the level
// controller decides. The caller runs the frames, so it can time them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/shell/GameRuntime.h"
#include "platform/engine/Event.h"

namespace engine {
class PhysicsWorld;
class ScriptedPointerSource;
}  // namespace engine

namespace bench {

// Once per process, before the first play: settings in memory, data files in a temporary folder,
// no network, the game's info and warning lines dropped (errors still reach stderr).
void PrepareGameProcess();

// The level numbers that have a template, ascending.
std::vector<int> ExistingLevels();

class LevelPlay {
public:
    static constexpr float FRAME = 1.0f / 60.0f;
    // Game time after which a level still undecided ends the play.
    static constexpr double CAP_SECONDS = 40.0;

    explicit LevelPlay(int level);
    ~LevelPlay();
    LevelPlay(const LevelPlay&) = delete;
    LevelPlay& operator=(const LevelPlay&) = delete;

    // False when the level did not come up.
    bool ok() const { return _ok; }
    // Runs one frame; false once the play is over (decided, or at the cap), before running one.
    bool Frame();
    // The finger lifted: the line is finished and the hazards run.
    bool released() const { return _released; }
    bool decided() const { return _decided; }
    bool won() const { return _won; }
    int frames() const { return _frames; }

    engine::Engine& engine() { return _runtime->engine(); }
    engine::PhysicsWorld& physics() { return *_physics; }

private:
    int _level;
    std::unique_ptr<GameRuntime> _runtime;
    engine::PhysicsWorld* _physics = nullptr;
    engine::ScriptedPointerSource* _finger = nullptr;
    engine::Event<int, bool>::Id _subscription = 0;
    double _startedAt = 0;
    int _frames = 0;
    bool _ok = false;
    bool _released = false;
    bool _decided = false;
    bool _won = false;
};

}  // namespace bench
