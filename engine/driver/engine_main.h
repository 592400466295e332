// The engine run in a folder: opens kavor.dat and kavor.res there, runs the sequence
// and reports bad input on the error output and at the end of the report.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kavor {

// Where the program's messages go, a whole message at a time.
class MessageOut {
 public:
  virtual ~MessageOut() = default;
  virtual void put(std::string_view text) = 0;
};

// The program's standard output or error: each message goes out in one write of its
// own, with no stream, buffer or locale behind it (a run writes a few lines at most,
// and sets none of them up at its start).
class FileMessages final : public MessageOut {
 public:
  explicit FileMessages(int fd) : fd_(fd) {}
  void put(std::string_view text) override;

 private:
  int fd_;
};

// The messages kept as text (tests).
class MessageText final : public MessageOut {
 public:
  void put(std::string_view text) override { text_.append(text); }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// Exit status: 0 for a normal end, 1 when the input or a file stopped the run. With
// `everySection` (kavor2 --completo) the run also writes SECCIONES.TXT.
int runInFolder(const std::string& dir, MessageOut& err, bool everySection = false);

// The program: no argument runs in the current folder, "--completo" too and writes
// SECCIONES.TXT besides; "--help" and "--version" print
// on `out` and end with 0; anything else prints the usage on `err` and ends with 2.
// Only a run touches the folder.
int engineMain(const std::vector<std::string>& args, MessageOut& out, MessageOut& err);

}  // namespace kavor
