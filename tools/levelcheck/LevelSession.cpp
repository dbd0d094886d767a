#include "tools/levelcheck/LevelSession.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/core/DataPlayer.h"
#include "game/core/IW_GameManager.h"
#include "game/core/IW_GameUIControl.h"
#include "game/core/Line.h"
#include "game/core/LinesDrawer.h"
#include "game/core/SceneNames.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/input/InputModule.h"
#include "platform/input/ScriptedPointerSource.h"
#include "platform/net/Reachability.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/services/AdNetworkService.h"
#include "platform/services/ServiceThread.h"
#include "platform/services/ServicesConfig.h"
#include "platform/storage/AppDataFolder.h"
#include "platform/storage/KeyValueStore.h"
#include "tools/levelcheck/Processes.h"

namespace levelcheck {

namespace {

constexpr const char* CHARACTER_TAG = "Player";
constexpr const char* CHARACTER_NAME = "Character";
// An in-memory settings store: runs share no file, and a forked run owns its copy outright.
constexpr const char* MEMORY_STORE = ":memory:";
constexpr const char* NO_DRAW_LAYER = "CantDrawOver";
// What a shape can stand on: the stage's own solids, not hazards, the character or the line.
constexpr const char* SURFACE_LAYER = "Default";
constexpr float SURFACE_SEARCH_DEPTH = 8.0f;
// The character is at rest once it has moved less than this over SETTLED_FRAMES frames.
constexpr float SETTLED_DISTANCE = 0.01f;
constexpr int SETTLED_FRAMES = 15;
// Seconds of accumulated step time below which two start phases count as one.
constexpr float PHASE_TOLERANCE = 1e-6f;

Vector2 WorldToScreen(Vector2 world) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return world;
    const engine::Vector3 s = camera->WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
}

}  // namespace

const char* OutcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::Won:
            return "won";
        case Outcome::Lost:
            return "lost";
        case Outcome::Undecided:
            return "undecided";
        case Outcome::NotDrawn:
            return "not drawn";
    }
    return "undecided";
}

std::optional<Outcome> OutcomeFromName(const std::string& name) {
    for (Outcome o : {Outcome::Won, Outcome::Lost, Outcome::Undecided, Outcome::NotDrawn})
        if (name == OutcomeName(o)) return o;
    return std::nullopt;
}

LevelSession::LevelSession(const SessionOptions& options, const std::string& dataDir) : _options(options) {
    engine::Log::SetSink([this](engine::LogLevel level, std::string_view text) {
        OnLog(static_cast<int>(level), std::string(text));
    });
    engine::AppDataFolder::SetRoot(dataDir);
    engine::KeyValueStore::SetDefaultPath(MEMORY_STORE);
    engine::ServicesConfig services;
    services.online = !options.offline;
    engine::ServicesConfig::SetCurrent(services);
    if (options.offline) engine::Reachability::SetOverride(engine::NetworkReachability::NotReachable);

    GameRuntimeOptions runtime;
    runtime.assetsDir = options.assetsDir;
    runtime.display = options.display;
    runtime.screenWidth = options.screenWidth;
    runtime.screenHeight = options.screenHeight;
    _runtime = std::make_unique<GameRuntime>(runtime);
    if (!options.levelFile.empty()) IW_GameManager::levelFileOverride = options.levelFile;
    IW_GameUIControl::onLevelDecided.Subscribe([this](int, bool won) {
        if (!_won) _won = won;
    });
    // The store is opened here, so that every run forked from this process starts with it.
    DataPlayer::GetLevelIndex();
    // The ad networks' and the services' threads run callbacks that take locks (the networks', the
    // log's); a fork in the middle of one would leave the child waiting on it for ever. Only this
    // thread posts to them, so once both are idle they stay idle until the fork. A network's
    // callback may hand work to the service thread and back, hence the second round.
    SetBeforeFork([] {
        for (int round = 0; round < 2; ++round) {
            engine::AdNetworkService::WaitIdle();
            engine::ServiceThread::WaitIdle();
        }
    });
}

LevelSession::~LevelSession() {
    SetBeforeFork(nullptr);
    IW_GameUIControl::onLevelDecided.Clear();
    _runtime.reset();
    engine::KeyValueStore::CloseDefault();
    engine::Log::SetSink(nullptr);
}

void LevelSession::OnLog(int level, const std::string& text) {
    if (level == static_cast<int>(engine::LogLevel::Error)) {
        std::lock_guard lock(_errorsMutex);
        _errors.push_back(text);
    } else if (_options.verbose) {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
}

std::vector<std::string> LevelSession::TakeErrors() {
    std::lock_guard lock(_errorsMutex);
    return std::exchange(_errors, {});
}

bool LevelSession::Load(int level, std::string& error, float stepPhase) {
    _level = level;
    _won.reset();
    DataPlayer::SetLevelIndex(level);
    // The rating prompt would cover the level; the player being simulated has dismissed it.
    DataPlayer::canShowrate = false;
    engine::Engine& eng = _runtime->engine();
    // The scene before ends with part of a fixed step accumulated, as whatever frame a device last
    // ran leaves it; one short frame of the old scene sets that part.
    const float step = engine::Time::fixedDeltaTime();
    const float held = eng.FixedInterpolation() * step;
    const float wanted = std::clamp(stepPhase, 0.0f, 1.0f) * step;
    const float fill = std::fmod(wanted - held + step, step);
    if (fill > PHASE_TOLERANCE && step - fill > PHASE_TOLERANCE) eng.Frame(fill);
    if (!eng.LoadSceneNow(SceneNames::GAME)) {
        error = "the game scene did not load";
        return false;
    }
    if (_options.designList && IW_GameUIControl::Instance)
        IW_GameUIControl::Instance->LevelData = _options.designList;
    _loadedAt = engine::Time::timeAsDouble();
    eng.Frame(FRAME);
    if (!IW_GameUIControl::Instance) {
        error = "the game scene has no level controller";
        return false;
    }
    if (DataPlayer::GetLevelIndex() != level) {
        error = "no level template (the game fell back to level " +
                std::to_string(DataPlayer::GetLevelIndex()) + ")";
        return false;
    }
    return true;
}

void LevelSession::WarmUp() {
    std::string ignored;
    Load(1, ignored);
    TakeErrors();
}

void LevelSession::ShowGuide() {
    for (const auto& object : _runtime->engine().Objects())
        if (object->name == IW_GameUIControl::HINT_OBJECT_NAME && !object->IsMarkedForDestroy()) {
            object->SetActive(true);
            return;
        }
}

std::optional<Figure> LevelSession::FindCharacter() const {
    engine::GameObject* best = nullptr;
    for (const auto& object : _runtime->engine().Objects()) {
        if (!object->CompareTag(CHARACTER_TAG) || !object->activeInHierarchy() ||
            !object->GetComponent<engine::Collider2D>())
            continue;
        if (!best || (object->name == CHARACTER_NAME && best->name != CHARACTER_NAME)) best = object.get();
    }
    if (!best) return std::nullopt;
    const engine::Bounds b = best->GetComponent<engine::Collider2D>()->bounds();
    Figure f;
    f.centre = {b.center.x, b.center.y};
    f.radius = std::max(b.extents().x, b.extents().y);
    return f;
}

bool LevelSession::Occupied(Vector2 point, float radius) const {
    return engine::Physics2D::OverlapCircle(point, radius, engine::Physics2D::AllLayers()) != nullptr;
}

Stage LevelSession::StageAround() const {
    Stage stage;
    const int noDraw = engine::LayerMask::NameToLayer(NO_DRAW_LAYER);
    for (engine::Collider2D* collider : _runtime->engine().FindObjectsOfType<engine::Collider2D>()) {
        if (!collider->isActiveAndEnabled() || collider->gameObject()->layer() != noDraw) continue;
        const engine::Bounds b = collider->bounds();
        stage.noDraw.push_back({{b.min().x, b.min().y}, {b.max().x, b.max().y}});
    }
    stage.surfaceBelow = [](Vector2 from) -> std::optional<float> {
        const engine::LayerMask mask = engine::LayerMask::GetMask({SURFACE_LAYER});
        for (const engine::RaycastHit2D& hit :
             engine::Physics2D::RaycastAll(from, {0, -1}, SURFACE_SEARCH_DEPTH, mask))
            if (!hit.collider->isTrigger()) return hit.point.y;
        return std::nullopt;
    };
    return stage;
}

std::optional<Figure> LevelSession::Settle(double maxSeconds, double& waited) {
    engine::Engine& eng = _runtime->engine();
    const double started = engine::Time::timeAsDouble();
    std::vector<Vector2> track;
    waited = 0;
    while (!_won) {
        const std::optional<Figure> figure = FindCharacter();
        if (!figure) return std::nullopt;
        track.push_back(figure->centre);
        waited = engine::Time::timeAsDouble() - started;
        if (track.size() > SETTLED_FRAMES &&
            Vector2::Distance(track.back(), track[track.size() - 1 - SETTLED_FRAMES]) < SETTLED_DISTANCE)
            return figure;
        if (waited >= maxSeconds) return figure;
        eng.Frame(FRAME);
    }
    return std::nullopt;
}

int LevelSession::ProtectSeconds() const {
    return IW_GameUIControl::Instance ? IW_GameUIControl::Instance->GetTimeCountdown()
                                      : IW_GameUIControl::DEFAULT_PROTECT_SECONDS;
}

PlayResult LevelSession::Play(const std::vector<Vector2>& stroke, double waitFirst, float stepPerFrame) {
    engine::Engine& eng = _runtime->engine();
    for (const double until = engine::Time::timeAsDouble() + waitFirst;
         !_won && engine::Time::timeAsDouble() < until - FRAME / 2;)
        eng.Frame(FRAME);
    auto* source = _runtime->input().SetSource(engine::ScriptedPointerSource::FromWorldPoints(stroke, stepPerFrame));
    source->SetWorldToScreen(WorldToScreen);
    PlayResult result;
    const double protect = ProtectSeconds();
    // The drawing takes one frame per event; the cap only counts from the release.
    double releasedAt = -1;
    const double drawingCap =
        engine::Time::timeAsDouble() + static_cast<double>(source->events().size()) * FRAME + 1.0;
    for (;;) {
        eng.Frame(FRAME);
        const double now = engine::Time::timeAsDouble();
        if (_won) break;
        if (releasedAt < 0 && source->finished()) {
            releasedAt = now;
            for (Line* line : eng.FindObjectsOfType<Line>()) {
                if (line->pointsCount < 2) continue;
                result.drawnPoints = line->pointsCount;
                result.drawnLength = PolylineLength(line->points);
            }
        }
        if (releasedAt >= 0 && now > releasedAt + protect + SETTLE_SECONDS) break;
        if (releasedAt < 0 && now > drawingCap) break;
    }
    result.simulated = engine::Time::timeAsDouble() - _loadedAt;
    if (_won) {
        result.outcome = *_won ? Outcome::Won : Outcome::Lost;
        result.decidedAt = result.simulated;
    } else {
        result.outcome = result.drawnPoints >= 2 ? Outcome::Undecided : Outcome::NotDrawn;
    }
    return result;
}

}  // namespace levelcheck
