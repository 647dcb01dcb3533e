// The file and keyboard functions of MyFunc (declared in util/MyFunc.h), passed through
// to the platform layer: they live here so that util/ depends on nothing of platform/.
#include "platform/Platform.h"
#include "util/MyFunc.h"

namespace MyFunc {

bool IsFile(std::u16string_view fn) {
    return !fn.empty() && platform::FileExists(fn);
}

bool DelFile(std::u16string_view fn) {
    return !fn.empty() && platform::DeleteFileAt(fn);
}

bool IsEscKey() {
    return platform::EscapeKeyDown();
}

}  // namespace MyFunc
