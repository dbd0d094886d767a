// The game's own service ids, used by its older start-up components.
#pragma once

struct GameSDKSettings {
    // The game's attribution app token.
    static constexpr const char* adjustAppId = "q7wz3hn2bx5r";
};
