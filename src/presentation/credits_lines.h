// The lines of the credits page: localised headings and the fixed lines that name the makers and sources.
#pragma once

#include <span>
#include <string_view>

namespace presentation {

struct CreditsLine {
    int line;               // line number on the page; its top lies at ButtonGap × line
    std::string_view key;   // text key of a localised heading; empty for a fixed line
    std::string_view text;  // the fixed text, used when key is empty
};

// Every non-empty line of the credits page, top to bottom; lines not listed stay empty.
std::span<const CreditsLine> CreditsLines();

}  // namespace presentation
