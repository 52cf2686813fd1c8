// How long a test waits for a window, a pixel, a message or a program's end: one generous
// limit for all, since the tests share a loaded machine with many others. A wait that
// watches a program gives up at once when that program has died.
#pragma once

namespace testsupport {

constexpr int kWaitSeconds = 60;

}  // namespace testsupport
