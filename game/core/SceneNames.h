// The names of the app's scenes, as their files in assets/scenes are named.
#pragma once

struct SceneNames {
    static constexpr const char* LOADING = "Loading2";
    static constexpr const char* MAIN_MENU = "MainMenu";
    static constexpr const char* GAME = "InkwardPrototype";
};
