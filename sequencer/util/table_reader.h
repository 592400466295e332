// Free-format reading of the engine's side tables (MOMENTAC.TXT, GEOM.TXT, ...).
//
// A record is a list of values separated by blanks, tabs, commas or line ends; it may
// run over several lines (lines without a value are passed over while the record still
// needs values), and the next record starts on a new line. Heading and label lines are
// read as whole lines. A value that is not a decimal numeral (a field of asterisks left
// by a number too wide for its column, a word) or that does not fit single precision
// is an error naming the file, the line and what was found.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Util {

class TableReader {
 public:
  // `fileName` is used in messages; `content` is the whole file (LF or CR LF).
  TableReader(std::string fileName, std::string content);

  // Reads the next line as text (a heading or a label). False at the end of the file.
  bool readLine(std::string& line);

  // Reads the next line and checks that it holds `label` (blanks and quotes around it
  // and case ignored).
  bool readLabel(std::string_view label);

  // Reads one record of `count` values. False, with error(), at the end of the file or
  // on a value that is no number.
  bool readRecord(std::size_t count, std::vector<double>& values);

  // True when no value is left in the file (only empty or blank lines).
  bool atEnd() const;

  // The message of the last failure.
  const std::string& error() const { return error_; }

  // A message about the line just read, in the same form as the reader's own.
  bool fail(std::string_view what);

 private:
  bool nextLine(std::string_view& line);
  std::string fileName_;
  std::string content_;
  std::size_t pos_ = 0;
  int line_ = 0;
  std::string error_;
};

// True when `value` is a whole number that fits an int.
bool isWholeNumber(double value);

}  // namespace Util
