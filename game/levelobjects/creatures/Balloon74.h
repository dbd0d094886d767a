// A balloon holding something up: popped (by the nose), it lets what hangs from it fall and vanishes.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/physics/Rigidbody2D.h"

class Balloon74 : public engine::Behaviour {
public:
    engine::Ref<engine::Rigidbody2D> rb;

    void DestroyBallon();
};
