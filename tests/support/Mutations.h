#pragma once
// Seeded, deterministic damage to file contents for the mutation tests: byte-level edits
// (truncation, flipped, inserted and deleted bytes, invalid UTF-8) and JSON-level edits (a value
// replaced by another JSON type or an extreme number, a member dropped or duplicated, deep
// nesting). The same seed always gives the same damage, and describe() says what was done so a
// failing case can be reproduced by hand.
//
// Uses the raw output of std::mt19937 (fixed by the standard) rather than the distributions,
// whose results differ between standard libraries.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace testsupport {

class Mutator {
 public:
  explicit Mutator(uint32_t seed) : rng_(seed) {}

  uint32_t below(size_t n) { return n == 0 ? 0 : static_cast<uint32_t>(rng_() % n); }
  bool chance(int percent) { return below(100) < static_cast<uint32_t>(percent); }

  /// Applies one to three damages to `text`: byte edits on any text, JSON edits when `json`.
  std::string damage(std::string text, bool json) {
    const int count = 1 + static_cast<int>(below(3));
    for (int i = 0; i < count; ++i) text = json && chance(60) ? jsonEdit(std::move(text)) : byteEdit(std::move(text));
    return text;
  }

  /// What the damages did, in order.
  const std::string& describe() const { return log_; }

  /// Values of every JSON type and numbers at and beyond the edges of the common ranges.
  static const std::vector<std::string>& replacementValues() {
    static const std::vector<std::string> values = {
        "null", "true", "false", "0", "-1", "1.5", "-0.0", "2147483647", "2147483648", "-2147483649",
        "9223372036854775807", "-9223372036854775809", "18446744073709551616", "1e38", "1e39", "1e308", "1e400",
        "-1e400", "1e-400", "\"\"", "\"x\"", "\"\\u0000\"", "\"\\ud800\\udc00\"", "[]", "{}", "[1, \"a\", null]",
        "{\"a\": 1}", "\"" + std::string(5000, 'z') + "\"", nested(64), nested(100000)};
    return values;
  }

 private:
  static std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

  std::string byteEdit(std::string text) {
    const size_t at = below(text.size() + 1);
    switch (below(7)) {
      case 0:
        note("truncate at " + std::to_string(at));
        text.resize(at);
        break;
      case 1:
        if (text.empty()) break;
        note("flip bit at " + std::to_string(at % text.size()));
        text[at % text.size()] = static_cast<char>(text[at % text.size()] ^ (1 << below(8)));
        break;
      case 2: {
        const char byte = static_cast<char>(below(256));
        note("insert byte " + std::to_string(static_cast<unsigned char>(byte)) + " at " + std::to_string(at));
        text.insert(at, 1, byte);
        break;
      }
      case 3: {
        const size_t length = 1 + below(16);
        note("delete " + std::to_string(length) + " bytes at " + std::to_string(at));
        text.erase(at, length);
        break;
      }
      case 4: {
        // Lone continuation byte, overlong form, encoded surrogate, bytes never valid in UTF-8.
        static const char* const invalid[] = {"\x80", "\xC0\xAF", "\xED\xA0\x80", "\xFF\xFE", "\xC3", "\xF4\x90\x80\x80"};
        const char* bytes = invalid[below(6)];
        note("insert invalid UTF-8 at " + std::to_string(at));
        text.insert(at, bytes);
        break;
      }
      case 5: {
        const size_t length = below(64);
        note("duplicate " + std::to_string(length) + " bytes at " + std::to_string(at));
        text.insert(at, text.substr(at, length));
        break;
      }
      default:
        note("empty the file");
        text.clear();
        break;
    }
    return text;
  }

  // Edits at the level of JSON tokens, on the text, so key order, duplicates and values the
  // parser would refuse can all be produced.
  std::string jsonEdit(std::string text) {
    std::vector<size_t> values = valueStarts(text);
    std::vector<size_t> members = memberStarts(text);
    switch (below(3)) {
      case 0: {
        if (values.empty()) break;
        const size_t start = values[below(values.size())];
        const size_t end = valueEnd(text, start);
        const std::string& value = replacementValues()[below(replacementValues().size())];
        note("replace value at " + std::to_string(start) + " with " + value.substr(0, 40));
        text.replace(start, end - start, value);
        break;
      }
      case 1: {
        if (members.empty()) break;
        const size_t start = members[below(members.size())];
        const size_t end = memberEnd(text, start);
        note("drop member at " + std::to_string(start));
        text.erase(start, end - start);
        break;
      }
      default: {
        if (members.empty()) break;
        const size_t start = members[below(members.size())];
        const size_t end = memberEnd(text, start);
        note("duplicate member at " + std::to_string(start));
        text.insert(end, text.substr(start, end - start));
        break;
      }
    }
    return text;
  }

  // Where each value after a ':' or inside an array begins (strings are skipped whole).
  static std::vector<size_t> valueStarts(const std::string& text) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size(); ++i) {
      char c = text[i];
      if (c == '"') {
        i = stringEnd(text, i) - 1;
        continue;
      }
      if (c == ':' || c == '[' || c == ',') {
        size_t j = i + 1;
        while (j < text.size() && (text[j] == ' ' || text[j] == '\n' || text[j] == '\t' || text[j] == '\r')) ++j;
        if (j < text.size() && text[j] != ']' && text[j] != '}' && (c == ':' || text[j] != '"' || !isKey(text, j)))
          starts.push_back(j);
      }
    }
    return starts;
  }

  // Where each "key": begins.
  static std::vector<size_t> memberStarts(const std::string& text) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] != '"') continue;
      if (isKey(text, i)) starts.push_back(i);
      i = stringEnd(text, i) - 1;
    }
    return starts;
  }

  static bool isKey(const std::string& text, size_t quote) {
    size_t j = stringEnd(text, quote);
    while (j < text.size() && text[j] == ' ') ++j;
    return j < text.size() && text[j] == ':';
  }

  // One past the closing quote of the string opening at `quote`.
  static size_t stringEnd(const std::string& text, size_t quote) {
    size_t i = quote + 1;
    while (i < text.size() && text[i] != '"') i += text[i] == '\\' ? 2 : 1;
    return i < text.size() ? i + 1 : text.size();
  }

  // One past the value that starts at `start`: a string, a bracketed value or a bare token.
  static size_t valueEnd(const std::string& text, size_t start) {
    if (text[start] == '"') return stringEnd(text, start);
    if (text[start] == '[' || text[start] == '{') {
      int depth = 0;
      for (size_t i = start; i < text.size(); ++i) {
        if (text[i] == '"') {
          i = stringEnd(text, i) - 1;
        } else if (text[i] == '[' || text[i] == '{') {
          ++depth;
        } else if ((text[i] == ']' || text[i] == '}') && --depth == 0) {
          return i + 1;
        }
      }
      return text.size();
    }
    size_t i = start;
    while (i < text.size() && text[i] != ',' && text[i] != ']' && text[i] != '}' && text[i] != '\n') ++i;
    return i;
  }

  // One past the member starting at `start`, with its trailing comma when there is one.
  static size_t memberEnd(const std::string& text, size_t start) {
    size_t colon = text.find(':', stringEnd(text, start));
    if (colon == std::string::npos) return text.size();
    size_t value = colon + 1;
    while (value < text.size() && text[value] == ' ') ++value;
    if (value >= text.size()) return text.size();
    size_t end = valueEnd(text, value);
    return end < text.size() && text[end] == ',' ? end + 1 : end;
  }

  void note(const std::string& what) { log_ += (log_.empty() ? "" : "; ") + what; }

  std::mt19937 rng_;
  std::string log_;
};

}  // namespace testsupport
