// Runs the calls a level designer lists once the line is finished.
#pragma once

#include "game/levelobjects/common/LineFinishedBehaviour.h"
#include "platform/engine/EditorEvent.h"

class IW4_CallAfterDraw : public LineFinishedBehaviour {
public:
    engine::EditorEvent<> CallAfter;

    void LetCall();

protected:
    void OnLineFinished() override { LetCall(); }
};
