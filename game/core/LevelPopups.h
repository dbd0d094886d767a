// The popups the level opens: the rating prompt, the win panel, the continuation after a loss,
// the skip offer and a plain message. The app's popup controller provides them.
#pragma once

#include <string>

#include "game/core/Provided.h"

class LevelPopups : public Provided<LevelPopups> {
public:
    virtual void GotoRate() = 0;
    virtual void GotoGameWin() = 0;
    virtual void GotoGameOver() = 0;
    virtual void SkipFunc() = 0;
    // The message popup without its video badge; its OK button closes it.
    virtual void ShowMessage(const std::string& title, const std::string& guide, const std::string& okBt) = 0;

protected:
    ~LevelPopups() = default;
};
