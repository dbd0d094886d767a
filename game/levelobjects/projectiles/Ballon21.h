// A balloon holding a figure: popped, it lets the figure fall and disappears.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/physics/Rigidbody2D.h"

class Ballon21 : public engine::Behaviour {
public:
    engine::Ref<engine::Rigidbody2D> man;

    void DestroyBallon();
};
