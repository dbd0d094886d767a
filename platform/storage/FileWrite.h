// Low-level file helpers shared by the data-folder writers.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// The system's text for an errno value.
std::string ErrnoText(int error);
// Writes all of `text` to `fd`, retrying short and interrupted writes; false with errno set on error.
bool WriteFully(int fd, std::string_view text);

}  // namespace engine
