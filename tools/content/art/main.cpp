// skirmora-art: the picture and font steps of the content build (see content/art/README.md).
#include <cstdio>
#include <string>
#include <vector>

#include "art_tool.h"

namespace art {

// Picks the mode named by the first argument and hands it the remaining ones; Fail gives errors
// one prefix and exit code.
int Fail(const std::string& message) {
    std::fprintf(stderr, "skirmora-art: %s\n", message.c_str());
    return 1;
}

}  // namespace art

int main(int argc, char** argv) {
    // Without a mode both ends are argv + 1, so args is empty.
    const std::vector<std::string> args(argv + (argc > 1 ? 2 : 1), argv + argc);
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "render") return art::RunRender(args);
    if (mode == "icon") return art::RunIcon(args);
    if (mode == "sheet") return art::RunSheet(args);
    if (mode == "font") return art::RunFont(args);
    return art::Fail("usage: skirmora-art render|icon|sheet|font ... (see content/art/README.md)");
}
