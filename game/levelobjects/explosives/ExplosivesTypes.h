// Registration of the bombs and the dropper with the reflection registry.
#pragma once

// Registers every explosive component with its data fields. Idempotent.
void RegisterExplosivesTypes();
