// Upper-case letters on POSIX, from the C library's Unicode table (the C.UTF-8 locale).
#include <locale.h>

#include <cwctype>

#include "platform/system.h"

namespace platform {

char32_t UpperCaseLetter(char32_t code) {
    locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (utf8 == static_cast<locale_t>(nullptr)) return code >= U'a' && code <= U'z' ? code - 32 : code;
    const auto upper = static_cast<char32_t>(towupper_l(static_cast<wint_t>(code), utf8));
    freelocale(utf8);
    return upper;
}

}  // namespace platform
