// A mermaid that leaps out when the line is finished and, at her first contact, glides back to
// where she started and stays there, frozen.
#pragma once

#include "game/levelobjects/common/LineFinishedBehaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/physics/Rigidbody2D.h"

class Mermaid63 : public LineFinishedBehaviour {
public:
    static constexpr float RETURN_SECONDS = 0.5f;

    engine::Vector2 forceDir;
    engine::Vector3 startPos;
    bool canAction = true;
    engine::Ref<engine::Rigidbody2D> rb;

    void Awake() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

    void StartXien();

protected:
    void OnLineFinished() override { StartXien(); }
};
