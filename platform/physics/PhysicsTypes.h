// Registration of the physics components and enumerations with the reflection registry.
#pragma once

namespace engine {

// Registers Rigidbody2D and the colliders with the fields data may set. Idempotent.
void RegisterPhysicsTypes();

}  // namespace engine
