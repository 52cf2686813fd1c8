// Inside platform/sys: the performance data of HKEY_PERFORMANCE_DATA. Only the process
// object (counter name index 230) is kept, with one counter, "ID Process" (784); its
// instances are "Idle", the running processes in the order of their ids, and "_Total".
#pragma once

#include <string>

namespace sys {

inline constexpr unsigned kProcessObjectIndex = 230;
inline constexpr unsigned kProcessIdCounterIndex = 784;

// The data block for a value name of HKEY_PERFORMANCE_DATA: "Global" and "230" hold the
// process object, any other name a block without objects.
std::string BuildPerformanceData(const std::string& valueName);
void InstallPerformanceSource();

}  // namespace sys
