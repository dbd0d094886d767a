// A saw blade that spins its own transform from the start of the level.
#pragma once

#include "platform/engine/Component.h"

class Saw52 : public engine::Behaviour {
public:
    void Start() override;
};
