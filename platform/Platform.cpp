// Platform services common to every system: the Escape key as the system gives it.
#include "platform/Platform.h"

#include "platform/Platform_internal.h"

namespace platform {

bool EscapeKeyDown() {
    return detail::NativeEscapeKeyDown();
}

}  // namespace platform
