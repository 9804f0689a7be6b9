/*
 * Cuts a script's line into words, and words of the form NAME=VALUE into pairs.
 */
#include "host/script.h"

#include <cctype>

namespace Host {

std::vector<std::string> splitWords(std::string_view line) {
  std::vector<std::string> words;
  bool inWord = false;
  bool quoted = false;
  for (const char character : line) {
    if (!quoted && character == '#') {
      break;
    }
    if (!quoted && std::isspace(static_cast<U8>(character))) {
      inWord = false;
      continue;
    }
    // A quote opens a word too, so a pair with nothing between gives an empty word, and a"b c"d is
    // the one word "ab cd".
    if (!std::exchange(inWord, true)) {
      words.emplace_back();
    }
    if (character == '"') {
      quoted = !quoted;
    } else {
      words.back() += character;
    }
  }
  if (quoted) {
    throw Vek::RangeException("a double quote is not closed");
  }
  return words;
}

Vek::Arguments splitAssignments(Words words) {
  Vek::Arguments assignments;
  for (const std::string& word : words) {
    const std::size_t sign = word.find('=');
    // The first sign parts the word: "a=b=c" gives "b=c" for "a". An empty value is accepted, an
    // empty name is not.
    if (sign == 0 || sign == std::string::npos) {
      throw Vek::RangeException("'" + word + "' is not of the form NAME=VALUE");
    }
    assignments.emplace_back(word.substr(0, sign), word.substr(sign + 1));
  }
  return assignments;
}

}  // namespace Host
