// Reading the content build's line-based source files: words per line, '#' comments, located errors.
#pragma once

#include <string>
#include <vector>

namespace content_audio {

// One non-empty source line, split at blanks, with its line number for error messages.
struct SourceLine {
    int number = 0;
    std::vector<std::string> words;
};

// Reads a text file into lines of words; a word that begins with '#' starts a comment
// that runs to the end of the line (so a sharp such as "f#4" is no comment).
// Returns false (with a message in error) when the file cannot be read.
bool ReadSourceLines(const std::string& path, std::vector<SourceLine>& lines, std::string& error);

// Parses a decimal number or a fraction "a/b"; false when the word is neither.
bool ParseNumber(const std::string& word, double& value);

// Parses a whole decimal integer; false otherwise.
bool ParseInteger(const std::string& word, int& value);

}  // namespace content_audio
