// Key captions by the keyboard layout and the languages, and the help page's key marks filled with them.
#include "settings/key_names.h"

#include <array>
#include <string_view>

#include "platform/input.h"
#include "settings/settings_screen.h"

namespace settings {

// Turns key numbers into the words shown for them and writes those words into texts that carry key
// marks. FillKeyNames takes the key behind each mark, from the bindings for a plane's action or
// from its own table for a fixed key, gets the caption from KeyCaption and puts it in place of the
// mark.
std::string FillKeyNames(const localisation::Localisation& texts, const Preferences& prefs,
                         std::string text) {
    struct Mark {
        std::string_view mark;
        int side;  // -1: a fixed key
        int action;
        int key;
    };
    // The hand keys W, S, A, D and C, and M and N, by their DirectInput numbers.
    constexpr std::array<Mark, 13> marks = {{
        {"%LEFTUP%", 0, UpAction, 0},
        {"%LEFTDOWN%", 0, DownAction, 0},
        {"%LEFTFIRE%", 0, FireAction, 0},
        {"%RIGHTUP%", 1, UpAction, 0},
        {"%RIGHTDOWN%", 1, DownAction, 0},
        {"%RIGHTFIRE%", 1, FireAction, 0},
        {"%MENUUP%", -1, 0, 17},
        {"%MENUDOWN%", -1, 0, 31},
        {"%MENULEFT%", -1, 0, 30},
        {"%MENURIGHT%", -1, 0, 32},
        {"%MENUENTER%", -1, 0, 46},
        {"%MUSICKEY%", -1, 0, 50},
        {"%EFFECTSKEY%", -1, 0, 49},
    }};
    for (const Mark& mark : marks) {
        const int key =
            mark.side < 0
                ? mark.key
                : prefs.keys[static_cast<std::size_t>(mark.side)][static_cast<std::size_t>(mark.action)];
        const std::string caption = KeyCaption(texts, key);
        // The search resumes behind the inserted caption, so a mark that occurs twice is replaced
        // twice and the inserted words are not searched again for the same mark.
        for (std::size_t at = text.find(mark.mark); at != std::string::npos;
             at = text.find(mark.mark, at + caption.size())) {
            text.replace(at, mark.mark.size(), caption);
        }
    }
    return text;
}

std::string KeyCaption(const localisation::Localisation& texts, int key) {
    const std::string name = platform::KeyLayoutName(key);
    // One byte, or up to four bytes without a blank that begin with a UTF-8 lead byte: "Ö" is two
    // bytes long and still counts as one character.
    const bool oneCharacter =
        !name.empty() && (name.size() == 1 || (static_cast<unsigned char>(name[0]) >= 0xC0 &&
                                               name.size() <= 4 && name.find(' ') == std::string::npos));
    if (oneCharacter) return UpperCase(name);
    std::string textKey = "tKey";
    // Only ASCII letters and digits reach the text key, so "Keypad 7" is looked up as tKeyKEYPAD7.
    for (const char c : name) {
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) textKey += c;
        if (c >= 'a' && c <= 'z') textKey += static_cast<char>(c - 'a' + 'A');
    }
    const std::string own = localisation::LookupText(texts, textKey);
    return own.empty() ? UpperCase(name) : own;
}

}  // namespace settings
