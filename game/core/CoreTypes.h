// Registration of the gameplay-core components for data.
#pragma once

// Registers line drawing, the level session and the danger contacts with their data fields and
// the methods buttons and editor events call. Idempotent.
void RegisterCoreTypes();
