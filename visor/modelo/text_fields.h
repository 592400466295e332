// Pieces of the fixed-width and free-form text of the engine's files: lines, fields
// cut by width, numbers kept with their text, and messages that name file and line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "visor/modelo/model.h"

namespace kavor::modelo {

// The lines of a text, without their line ends (LF or CRLF); a last line without a
// line end counts; the line end of the last line does not add an empty line.
std::vector<std::string_view> splitLines(std::string_view text);

std::string_view trim(std::string_view s);
std::string_view trimRight(std::string_view s);
bool startsWith(std::string_view s, std::string_view prefix);
// The rest of `s` from column `n`; empty when the line is shorter.
inline std::string_view from(std::string_view s, size_t n) { return n < s.size() ? s.substr(n) : std::string_view(); }

// A number field: blanks around it removed. An empty field gives an empty Number;
// a field of asterisks keeps its text without a value; a field that is no number, or a
// word such as "inf" or "nan" that denotes no finite value, gives ok() false and `bad`
// true (its text kept).
Number parseNumber(std::string_view field, bool* bad = nullptr);
// An integer field; false when it is empty, overflowed or no integer.
bool parseInt(std::string_view field, int& out);

// Cuts `line` from `start` into fields of the given widths; a field past the end of
// the line is empty, one the line ends inside is cut short.
std::vector<std::string_view> cutFields(std::string_view line, size_t start,
                                        const std::vector<int>& widths);
// Cuts the rest of `line` from `start` into fields of `width` columns up to its end;
// blanks after the last value are not a field.
std::vector<std::string_view> cutRepeated(std::string_view line, size_t start, int width);
// The blank-separated words of a free-form line.
std::vector<std::string_view> words(std::string_view line);

// Collects the messages of one file.
class Messages {
 public:
  Messages(std::vector<Message>& out, std::string file) : out_(out), file_(std::move(file)) {}
  void add(int line, std::string text) { out_.push_back({file_, line, std::move(text)}); }
  const std::string& file() const { return file_; }

 private:
  std::vector<Message>& out_;
  std::string file_;
};

// A JSON number with the digits of the field's text (a point that ends the number or
// a missing leading zero mended for JSON's grammar); "null" when the field holds none.
std::string jsonNumberText(const Number& n);

}  // namespace kavor::modelo
