// A muzzle flash and cannon-shot sound at this object when the line is finished, for guns whose
// bullet is launched by another component; it fires nothing itself.
#pragma once

#include "game/levelobjects/common/LineFinishedBehaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

class BulletAddFx : public LineFinishedBehaviour {
public:
    engine::Ref<engine::GameObject> bulletShotFx;

    void Awake() override;

protected:
    void OnLineFinished() override { PlayShotFx(); }

private:
    void PlayShotFx();
};
