// A spinning blade that, once the line is finished, travels at a set velocity; it turns back on
// the character and stops for good on the line, spinning on either way.
#pragma once

#include "game/levelobjects/activation/LineFinishedHandler.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/physics/Collision2D.h"

class BladeSaw95 : public engine::Behaviour {
public:
    static constexpr const char* PLAYER_TAG = "Player";

    engine::Vector3 speed;
    bool canMoving = false;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnDestroy() override;

    void StartMoving();

private:
    LineFinishedHandler<BladeSaw95> _lineFinished;
    int _lineLayer = -1;
    bool _stopped = false;
};
