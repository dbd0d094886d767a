// Runs the calls a level designer lists once the line is finished.
#pragma once

#include "game/levelobjects/activation/LineFinishedHandler.h"
#include "platform/engine/Component.h"
#include "platform/engine/EditorEvent.h"

class IW4_CallAfterDraw : public engine::Behaviour {
public:
    engine::EditorEvent<> CallAfter;

    void Start() override;
    void OnDestroy() override;

    void LetCall();

private:
    LineFinishedHandler<IW4_CallAfterDraw> _lineFinished;
};
