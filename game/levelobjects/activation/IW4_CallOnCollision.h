// Runs the designer's calls every time something tagged "ColCall" runs into this object.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/EditorEvent.h"
#include "platform/physics/Collision2D.h"

class IW4_CallOnCollision : public engine::Behaviour {
public:
    static constexpr const char* CALL_TAG = "ColCall";

    engine::EditorEvent<> CallAfterCollision;

    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};
