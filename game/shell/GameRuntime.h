// Everything the game needs running before its first scene: the engine with its modules in frame
// order, every component type registered, and the device hooks connected. The app and the
// scenario tests start the game through this one class.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/Engine.h"

namespace engine {
class InputModule;
class RenderModule;
class AudioModule;
class PhysicsWorld;
}  // namespace engine

enum class DisplayMode { Window, Offscreen, None };

struct GameRuntimeOptions {
    std::string assetsDir;  // empty: the build's assets folder
    DisplayMode display = DisplayMode::None;
    bool sound = false;  // false: sounds are recorded, not played
    int screenWidth = 1080;
    int screenHeight = 1920;
};

class GameRuntime {
public:
    explicit GameRuntime(const GameRuntimeOptions& options = {});
    ~GameRuntime();
    GameRuntime(const GameRuntime&) = delete;
    GameRuntime& operator=(const GameRuntime&) = delete;

    engine::Engine& engine() { return *_engine; }
    engine::InputModule& input() { return *_input; }
    engine::RenderModule& render() { return *_render; }
    engine::AudioModule& audio() { return *_audio; }

private:
    std::unique_ptr<engine::Engine> _engine;
    engine::InputModule* _input = nullptr;
    engine::RenderModule* _render = nullptr;
    engine::AudioModule* _audio = nullptr;
};

// Registers every data-creatable type of every layer, bases before the types built on them.
void RegisterGameTypes();
