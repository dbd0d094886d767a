// Registration of the beam hazards with the reflection registry.
#pragma once

// Registers every beam component with its data fields. Idempotent.
void RegisterBeamsTypes();
