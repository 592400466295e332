// Free-format reading of kavor.dat.
//
// The first line is a title read as text. Every other record is a list of values
// separated by blanks, tabs, commas or line ends (several separators in a row count as
// one); a record may run over several lines, lines without a value are passed over
// while the record still needs values, and the rest of the record's last line is
// ignored. A record with no fields consumes one line (the empty record). Two further
// conventions of list-directed input are accepted: repeat counts ("3*0.0") and a slash,
// which ends the record at once and leaves the fields not read as they were.
//
// A comma is a value separator, so "25,5" is two values. Where a comma stands between
// two digits of a record of reals the engineer may have meant a decimal comma: such a
// line must end its record exactly. If a number follows the record's last value on it
// ("25,5 m" for one span), or the record would go on to the next line, the read stops
// with an error that says the decimal separator is the point; if it ends the record
// exactly, the values are taken and a warning goes to the warning sink. Words after
// the values ("13.5,16.0 ! tramo") are a note and ignored, as on any line. In a record
// of integers every comma is a separator ("3,0,1,1,1,51,1   ! opciones"), and neither
// it nor the title is ever checked or warned of.
//
// Integer fields take integer numerals only; real fields take any decimal numeral
// with or without an exponent (E, e, D or d). A real that is not finite in single
// precision is refused. Every error is an InputError whose text names the file, the
// line, the record, the field and what was expected and found.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kavor {

class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One field of a record: where the value goes and what it is called in messages. A
// structural field (a count, a span number) decides which records follow: the file
// cannot be read on past a bad value there.
struct Field {
  enum class Kind { Integer, Real };
  Kind kind;
  void* target;
  std::string name;
  bool structural = false;
};
inline Field intField(std::string name, int& target) {
  return Field{Field::Kind::Integer, &target, std::move(name)};
}
inline Field countField(std::string name, int& target) {
  return Field{Field::Kind::Integer, &target, std::move(name), true};
}
inline Field realField(std::string name, float& target) {
  return Field{Field::Kind::Real, &target, std::move(name)};
}

// The line of `content` that starts at `pos` (pos < content.size()), without its line
// end (LF or CR LF; a CR alone in a file of CR line ends), and in `next` where the
// following line starts: the lines as the reader takes them, for whoever has to find
// them again.
std::string_view lineFrom(std::string_view content, std::size_t pos, std::size_t& next, bool crLineEnds = false);

// Whether the lines of `content` end with a CR alone, as files of old Mac editors have
// them: no LF anywhere, and a CR. In a file with LF line ends a CR alone is no line end
// (a stray byte of a damaged title stays in the title).
bool endsLinesWithCr(std::string_view content);

// An error that a checking reading kept and read on past.
struct InputProblem {
  int line = 0;         // the line the message names (0: none)
  std::string record;   // the record's name as the message gives it
  std::string message;  // the whole message, as the engine would stop with it
};

// What became of each field of a record just read, with the text of its value as typed.
struct RecordTrace {
  enum class State { Unread, Read, Refused };
  // What the caller said the record is (FreeFormatReader::tagNext), for the observer.
  int kind = 0, index1 = 0, index2 = 0, index3 = 0;
  std::string_view name;
  const std::vector<Field>* fields = nullptr;  // nullptr for the title
  int firstLine = 0;  // the line of the record's first value (of the line consumed when it has none)
  int lastLine = 0;   // the record's last line
  std::vector<std::string> texts;  // per field: the value as typed (a repeat count gives its value)
  std::vector<int> lines;          // per field: the line of its value, 0 when unread
  std::vector<State> states;
  bool complete = false;           // false when the reading stopped inside the record
};

// Told of every record as it is read, also of one where the reading stops.
class RecordObserver {
 public:
  virtual ~RecordObserver() = default;
  virtual void recordRead(const RecordTrace& trace) = 0;
};

class FreeFormatReader {
 public:
  // `fileName` is used in messages only; `content` is the file, its lines ended by LF,
  // CR LF, or a CR alone in a file without LF (endsLinesWithCr). When it is only the start of a longer file, `wholeSize` is the
  // file's size: a read that needs a line past `content` (or the part of one that it
  // cuts) is then an error that says the file is larger than a deck can need. A NUL
  // byte stops the read of its line with an error: a deck is text.
  FreeFormatReader(std::string fileName, std::string content, std::uint64_t wholeSize = 0);

  // Reads the next line as a title: its first `width` bytes, padded with blanks.
  // An end of file is an error naming `recordName`.
  std::string readTitle(std::string_view recordName, int width = 80);

  // Reads one record into `fields`, in order.
  void readRecord(std::string_view recordName, const std::vector<Field>& fields);

  // Where the warnings go (a decimal comma read as a separator): each in the form of
  // the reader's errors, without a line end. Without a sink they are dropped.
  void setWarningSink(std::function<void(const std::string&)> sink) { warn_ = std::move(sink); }

  // When the file holds more than blanks after the last line consumed (or goes on past
  // the part that was read), a warning that says so and where it starts.
  std::optional<std::string> trailingData() const;

  // Number (from 1) of the last line consumed; 0 before the first read.
  int lineNumber() const { return line_; }
  const std::string& fileName() const { return fileName_; }

  // A message about the record just read, in the same form as the reader's own errors
  // (for the range checks made by the caller after a record is read).
  [[noreturn]] void fail(std::string_view recordName, std::string_view what) const;

  // A checking reading (the deck model): an error that leaves the rest of the file
  // readable (a bad value in a field that is not structural, a value out of its range)
  // goes into `sink` and the reading goes on; the others are thrown as always. Without
  // a sink every error is thrown.
  void keepErrors(std::vector<InputProblem>* sink) { kept_ = sink; }
  bool keepsErrors() const { return kept_ != nullptr; }

  // An error about the record just read after which the file can be read on: kept
  // when the errors are kept, thrown otherwise (the text is the one of fail()).
  void error(std::string_view recordName, std::string_view what);

  // Whether the value meant for `target` was refused in the last record read (only a
  // reading that keeps its errors refuses a value and goes on). Checks of a value
  // pass over a refused one, which has been reported already.
  bool refused(const void* target) const;

  // Who is told of every record read (nullptr: nobody).
  void setObserver(RecordObserver* observer) { observer_ = observer; }
  // What the next record is, handed to the observer in its trace (the reader gives
  // these numbers no meaning).
  void tagNext(int kind, int index1 = 0, int index2 = 0, int index3 = 0) {
    trace_.kind = kind;
    trace_.index1 = index1;
    trace_.index2 = index2;
    trace_.index3 = index3;
  }

 private:
  bool nextLine(std::string_view& out);
  [[noreturn]] void tooLarge();
  // Stops the reading with an InputError, the observer told of the record first.
  [[noreturn]] void stopReading(std::string text);
  std::string message(std::string_view recordName, std::string_view what) const;
  void startTrace(std::string_view recordName, const std::vector<Field>* fields);
  void endTrace(bool complete);
  std::string fileName_;
  std::string content_;
  std::uint64_t wholeSize_ = 0;
  bool crLineEnds_ = false;
  std::size_t nul_ = static_cast<std::size_t>(-1);  // where the first NUL byte is
  std::string_view reading_;  // the record being read, for the errors of its lines
  std::size_t pos_ = 0;
  int line_ = 0;
  std::function<void(const std::string&)> warn_;
  std::vector<InputProblem>* kept_ = nullptr;
  std::vector<const void*> refused_;
  RecordObserver* observer_ = nullptr;
  RecordTrace trace_;
};

}  // namespace kavor
