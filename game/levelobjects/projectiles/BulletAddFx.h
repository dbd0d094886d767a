// A muzzle flash and cannon-shot sound at this object when the line is finished, for guns whose
// bullet is launched by another component; it fires nothing itself.
#pragma once

#include "game/levelobjects/activation/LineFinishedHandler.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

class BulletAddFx : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> bulletShotFx;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void PlayShotFx();

    LineFinishedHandler<BulletAddFx> _lineFinished;
};
