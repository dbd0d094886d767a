// Releasing the swarm: every bee body still present turns dynamic, in list order.
#include "game/levelobjects/creatures/BeeControl98.h"

void BeeControl98::StartVisualBee() {
    for (auto& bee : bees)
        if (bee) bee->SetBodyType(engine::RigidbodyType2D::Dynamic);
}
