// The modes of skirmora-art: rasterise one picture or a desktop icon, make the contact sheet, check the font.
#pragma once

#include <string>
#include <vector>

namespace art {

// render <entry> <svg> <width> <height> <options> <out.png>: rasterise, check and write one picture.
int RunRender(const std::vector<std::string>& args);

// icon <svg> <size> <out.png>: rasterise a square desktop icon at size × size pixels.
int RunIcon(const std::vector<std::string>& args);

// sheet <out.png> <report.txt> <pictures dir> <manifest.tsv>...: thumbnails of every picture on a
// checkerboard, and a report of every entry's size against its limit.
int RunSheet(const std::vector<std::string>& args);

// font <font.ttf> <family> [<language file>...]: checks the family, the TrueType outlines and that
// every letter the language packs use (and a fixed set of German and French letters) has a glyph.
int RunFont(const std::vector<std::string>& args);

// Prints "skirmora-art: <message>" on standard error and gives the failing exit code.
int Fail(const std::string& message);

}  // namespace art
