// Registration of the creature and weather components with the reflection registry.
#pragma once

// Registers every creature and weather component with every field data may set. Idempotent.
void RegisterCreaturesTypes();
