// The options of the inkward command, parsed with clear errors for bad input.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

struct CommandLine {
    // A run longer than an hour of game time is a mistake, not a test.
    static constexpr float MAX_SECONDS = 3600.0f;

    std::string dataDir;
    bool headless = false;
    int level = 0;  // 0: the stored level
    std::string levelFile;
    std::vector<engine::Vector2> draw;
    bool hasDraw = false;
    std::string script;
    float seconds = 0;  // 0: no limit (a window) or until the levels are decided (headless autoplay)
    std::string screenshot;
    int autoplayFrom = 0, autoplayTo = 0;
    std::string services;
    std::string scene;  // a scene to open instead of the game (e.g. Sandbox)
    bool help = false;

    // Parses argv; on error returns nullopt and sets `error` to a message naming the option.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};
