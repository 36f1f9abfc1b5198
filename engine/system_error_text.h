// Spanish wording of the operating system's file errors, for the messages of both front ends.
#pragma once

#include <string>

namespace frecuencias {

// The reason behind an errno value, as a short Spanish phrase without final point.
[[nodiscard]] std::string SystemErrorText(int error);

} // namespace frecuencias
