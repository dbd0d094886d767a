// Registers the render module's data-creatable components and enums.
#pragma once

namespace engine {

void RegisterRenderTypes();

}  // namespace engine
