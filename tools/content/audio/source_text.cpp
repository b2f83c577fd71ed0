// Reading the content build's line-based source files.
#include "source_text.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace content_audio {

// Splits a file into words per line and turns single words into numbers, accepting a word only
// when all of it parses. Lines without words are dropped, so callers may use words[0] unchecked.
bool ReadSourceLines(const std::string& path, std::vector<SourceLine>& lines, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    lines.clear();
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        std::istringstream words(text);
        SourceLine line;
        line.number = number;
        for (std::string word; words >> word;) {
            if (word[0] == '#') break;
            line.words.push_back(word);
        }
        if (!line.words.empty()) lines.push_back(std::move(line));
    }
    return true;
}

namespace {

// std::from_chars ignores the locale and takes no leading '+'. For "3x" it stores 3 and stops
// before the end, so value can change although the result is false.
bool ParseDecimal(const std::string& word, double& value) {
    if (word.empty()) return false;
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

}  // namespace

bool ParseNumber(const std::string& word, double& value) {
    const auto slash = word.find('/');
    if (slash == std::string::npos) return ParseDecimal(word, value);
    double numerator = 0.0;
    double denominator = 0.0;
    // The split is at the first slash, so "1/2/3" fails on "2/3". Here value is written only on
    // success.
    if (!ParseDecimal(word.substr(0, slash), numerator) ||
        !ParseDecimal(word.substr(slash + 1), denominator) || denominator == 0.0)
        return false;
    value = numerator / denominator;
    return true;
}

// "4.5" fails because reading stops at the point, with 4 already stored.
bool ParseInteger(const std::string& word, int& value) {
    if (word.empty()) return false;
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

}  // namespace content_audio
