// Inside platform/win only.
#pragma once

#include <string>

namespace winmodule {

// The folder of the running program, as a host path.
std::string ProgramFolder();

}  // namespace winmodule
