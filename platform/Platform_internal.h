// What the common platform code needs from the per-system files.
#pragma once

#include <string>
#include <string_view>

namespace platform::detail {

// The operating system's own answer for the Escape key, without the test probe.
bool NativeEscapeKeyDown();

// A file name in the form the system's file calls take.
#ifdef _WIN32
using NativePath = std::wstring;
#else
using NativePath = std::string;
#endif

// The one way every file call of this layer names a file: `path` in the system's form,
// or false for a path that no file can have, so that the call fails as on a missing
// file. Refused everywhere: an empty path, and a NUL inside, which would cut the name
// short. Refused on POSIX: a lone surrogate, which UTF-8 cannot hold; any stand-in for
// it (such as U+FFFD) would name, write or delete a different file. Windows names are
// UTF-16 themselves, so there every other text is a name as it is.
bool ToNativePath(std::u16string_view path, NativePath& out);

}  // namespace platform::detail
