// One level played in this process through the real game scene, headless, on the injected clock:
// the level template is built by the game's own level manager, the stroke is drawn by a scripted
// finger (press, move at finger speed, release) and the level controller's decision is the result.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "game/shell/GameRuntime.h"
#include "platform/input/ScriptedPointerSource.h"
#include "tools/levelcheck/Strokes.h"

class IW_LevelData;

namespace levelcheck {

struct SessionOptions {
    std::string assetsDir;                           // empty: the build's assets folder
    std::string levelFile;                           // played in place of the level's template when set
    std::shared_ptr<const IW_LevelData> designList;  // replaces the game's when set
    DisplayMode display = DisplayMode::None;
    int screenWidth = 1080;
    int screenHeight = 1920;
    bool verbose = false;  // pass the game's warnings and notes on to stderr
    // No network: nothing the services do can reach into a run. A picture keeps the device online,
    // so the level screen shows no connection notice.
    bool offline = true;
};

enum class Outcome { Won, Lost, Undecided, NotDrawn };
const char* OutcomeName(Outcome outcome);
std::optional<Outcome> OutcomeFromName(const std::string& name);

struct PlayResult {
    Outcome outcome = Outcome::Undecided;
    double decidedAt = 0;   // game seconds from the level's start to its decision
    double simulated = 0;   // game seconds run
    float drawnLength = 0;  // length of the line the game accepted
    int drawnPoints = 0;
};

class LevelSession {
public:
    static constexpr float FRAME = 1.0f / 60.0f;
    // Game time allowed after the countdown should have ended before a run counts as undecided.
    static constexpr double SETTLE_SECONDS = 3.0;

    // Prepares this process (settings in memory, data files in `dataDir`, the services) and
    // builds the runtime. Errors the game logs from now on are collected.
    LevelSession(const SessionOptions& options, const std::string& dataDir);
    ~LevelSession();
    LevelSession(const LevelSession&) = delete;
    LevelSession& operator=(const LevelSession&) = delete;

    // Opens the game scene at `level` and runs its first frame, with `stepPhase` (0 to 1) of a fixed
    // physics step already accumulated when the scene loads. False, with `error`, when the level did
    // not come up.
    bool Load(int level, std::string& error, float stepPhase = 0);

    // Loads level 1 once and forgets what it logged: the scene, sprites and shared templates are
    // then read and cached, so processes forked afterwards start warm, and all from one state.
    void WarmUp();

    void ShowGuide();
    std::optional<Figure> FindCharacter() const;
    // Whether anything (solid or trigger) lies within `radius` of `point`.
    bool Occupied(Vector2 point, float radius) const;
    int ProtectSeconds() const;
    // The no-draw areas and the surfaces a shape can stand on, as the fitted answers see them.
    Stage StageAround() const;

    // Runs the level with nobody drawing until the character has come to rest, for at most
    // `maxSeconds`; the character then, and the seconds it took in `waited`. None when the
    // character is gone or the level was decided meanwhile.
    std::optional<Figure> Settle(double maxSeconds, double& waited);

    // Waits `waitFirst` seconds with nobody drawing, then draws `stroke` with a finger moving
    // `stepPerFrame` units a frame and runs until the level is decided, or the countdown plus
    // SETTLE_SECONDS after the release.
    PlayResult Play(const std::vector<Vector2>& stroke, double waitFirst = 0,
                    float stepPerFrame = engine::ScriptedPointerSource::DRAW_STEP_WORLD_UNITS);

    GameRuntime& runtime() { return *_runtime; }
    std::vector<std::string> TakeErrors();

private:
    void OnLog(int level, const std::string& text);

    SessionOptions _options;
    std::unique_ptr<GameRuntime> _runtime;
    double _loadedAt = 0;
    int _level = 0;
    std::optional<bool> _won;
    std::mutex _errorsMutex;
    std::vector<std::string> _errors;
};

}  // namespace levelcheck
