// The cannon-shot sound alone, once, when the line is finished.
#pragma once

#include "game/levelobjects/activation/LineFinishedHandler.h"
#include "platform/engine/Component.h"

class GunSoundOneShot : public engine::Behaviour {
public:
    void Start() override;
    void OnDestroy() override;
    void StartSound();

private:
    LineFinishedHandler<GunSoundOneShot> _lineFinished;
};
