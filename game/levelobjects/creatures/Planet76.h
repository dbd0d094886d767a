// A planet that a rocket destroys: its body's object goes with a burst effect, then the planet.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/physics/Rigidbody2D.h"

class Planet76 : public engine::Behaviour {
public:
    static constexpr const char* ROCKET_TAG = "Rocket76";

    engine::Ref<engine::Rigidbody2D> rb;
    engine::TemplateRef desPlanetFx;

    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

    void DestroyPlanet();
};
