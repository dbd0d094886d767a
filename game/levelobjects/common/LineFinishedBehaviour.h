// Base of the level objects that act when the player's line is finished: the base subscribes
// OnLineFinished before the object's first frame and removes it when the object goes, so a level
// that has been left never calls into its objects.
#pragma once

#include "platform/engine/Component.h"

class LineFinishedBehaviour : public engine::Behaviour {
public:
    // Subscribes, then runs OnStart. Final so that no level object can skip the subscription.
    void Start() final;

protected:
    ~LineFinishedBehaviour() override;

    // What the object does once the line is finished; it calls the object's named handler.
    virtual void OnLineFinished() = 0;
    // The object's own work before its first frame, after the subscription.
    virtual void OnStart() {}
};
