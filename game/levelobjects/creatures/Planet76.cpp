// Destruction by rocket: the burst appears where the planet's body is.
#include "game/levelobjects/creatures/Planet76.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"

void Planet76::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (collision.collider && collision.collider->gameObject()->CompareTag(ROCKET_TAG)) DestroyPlanet();
}

void Planet76::DestroyPlanet() {
    // A planet already on its way out (two rockets in one step) bursts only once.
    if (gameObject()->IsMarkedForDestroy()) return;
    if (rb) {
        if (desPlanetFx.IsSet()) desPlanetFx.Instantiate(engine::Vector3(rb->position()), engine::Vector3{});
        engine::Destroy(rb->gameObject());
    }
    engine::Destroy(gameObject());
}
