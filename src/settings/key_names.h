// The names of keys in hints and on the controls page, from the keyboard layout and the bindings.
#pragma once

#include <string>

#include "localisation/language.h"
#include "settings/preferences.h"

namespace settings {

// The caption of a key in hints and on the controls page: what the key shows under the keyboard layout in
// use, in capitals ("Z", "W", "Ö"), or the language's name of a key without a character ("CTRL DROITE",
// text "tKey" + SDL's English name in capitals without blanks, such as "tKeyRIGHTCTRL"), SDL's name in
// capitals when the language has none.
std::string KeyCaption(const localisation::Localisation& texts, int key);

// A text with the key marks of the help page replaced by key captions: %LEFTUP%, %LEFTDOWN%, %LEFTFIRE%,
// %RIGHTUP%, %RIGHTDOWN%, %RIGHTFIRE% by the bindings, %MENUUP%, %MENUDOWN%, %MENULEFT%, %MENURIGHT%,
// %MENUENTER% by the left hand's menu keys, %MUSICKEY% and %EFFECTSKEY% by the music and sound keys.
std::string FillKeyNames(const localisation::Localisation& texts, const Preferences& prefs, std::string text);

}  // namespace settings
