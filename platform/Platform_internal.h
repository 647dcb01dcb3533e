// What the common platform code needs from the per-system files.
#pragma once

namespace platform::detail {

// The operating system's own answer for the Escape key, without the test probe.
bool NativeEscapeKeyDown();

}  // namespace platform::detail
