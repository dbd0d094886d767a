// The main menu's home panel, which the level screen brings back when the player leaves for the
// menu. The app's persistent menu canvas provides it.
#pragma once

#include "game/core/Provided.h"

class HomeScreen : public Provided<HomeScreen> {
public:
    // Enables the menu canvas and shows its home panel.
    virtual void ShowHome() = 0;

protected:
    ~HomeScreen() = default;
};
