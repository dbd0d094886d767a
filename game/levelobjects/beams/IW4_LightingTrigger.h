// Lightning in a configurable direction that strikes a while after the line is finished (in real
// time). Meeting an object with the target tag calls its editor event and loses the level; it
// shows no effect and removes nothing.
#pragma once

#include <string>

#include "game/levelobjects/common/LineFinishedBehaviour.h"
#include "platform/engine/EditorEvent.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/render/LineRenderer.h"

class IW4_LightingTrigger : public LineFinishedBehaviour {
public:
    engine::Ref<engine::LineRenderer> thunderLine;
    engine::Gradient thunderColor;
    engine::Vector2 dir;
    bool canForce = false;
    float forceSpeed = 0;
    std::string targetOfLighting;
    float delayActionTime = 0;
    engine::EditorEvent<> OnLighted;

protected:
    void OnLineFinished() override { StartThunder(); }

private:
    void StartThunder();
    void Strike();
};
