// Registers the UI module's data-creatable components and enums.
#pragma once

namespace engine {

void RegisterUiTypes();

}  // namespace engine
