// A level's guide line (the object named "Hint"): a polyline through its child points, filled in
// when the level template is validated; at run time the object is only shown and hidden.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace engine {
class LineRenderer;
}

class IW_GameHint : public engine::Behaviour {
public:
    engine::Ref<engine::LineRenderer> lineHint;
    std::vector<engine::Ref<engine::Transform>> hintPoint;

    void OnValidate() override;
};
