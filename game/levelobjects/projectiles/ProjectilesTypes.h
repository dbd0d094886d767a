// Registration of the projectile and shooter components with the reflection registry.
#pragma once

// Registers every projectile component with its data fields and the methods editor events may
// call. Idempotent.
void RegisterProjectilesTypes();
