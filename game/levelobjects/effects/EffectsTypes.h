// Registration of the object-effect components with the reflection registry.
#pragma once

// Registers GameObjEffects with every field data may set. Idempotent.
void RegisterEffectsTypes();
