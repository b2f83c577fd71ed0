// Upper-case letters on Windows, from the system's table (its wide characters are UTF-16 units, so a
// letter outside the Basic Multilingual Plane is mapped as a surrogate pair).
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "platform/system.h"

namespace platform {

char32_t UpperCaseLetter(char32_t code) {
    wchar_t units[2] = {};
    DWORD count = 1;
    if (code < 0x10000) {
        units[0] = static_cast<wchar_t>(code);
    } else if (code <= 0x10FFFF) {
        units[0] = static_cast<wchar_t>(0xD800 + ((code - 0x10000) >> 10));
        units[1] = static_cast<wchar_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        count = 2;
    } else {
        return code;
    }
    if (CharUpperBuffW(units, count) != count) return code;
    if (count == 1) return units[0];
    return 0x10000 + ((static_cast<char32_t>(units[0]) - 0xD800) << 10) +
           (static_cast<char32_t>(units[1]) - 0xDC00);
}

}  // namespace platform
