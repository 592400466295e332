/*
 * Walks JSON text once from left to right, one method per grammar rule, and builds no values. The
 * methods share a cursor that moves past what they accept. The first failure records its message
 * and byte offset, then false travels up through the callers to the entry point, which returns the
 * message, or an empty string on success.
 */
#include "visor/modelo/json_check.h"

#include "visor/modelo/encoding.h"

namespace kavor::modelo {
namespace {

class Checker {
 public:
  explicit Checker(std::string_view t) : t_(t) {}

  std::string run() {
    space();
    if (!value(0)) return error_;
    space();
    // For "[1] [2]" the first list ends at byte 3, the blank is skipped, and the error names byte
    // 4.
    if (i_ != t_.size()) {
      fail("texto después del valor");
      return error_;
    }
    return {};
  }

 private:
  std::string_view t_;
  size_t i_ = 0;
  std::string error_;

  // Only the first message is kept. It takes the cursor as it stands, so callers must fail before
  // moving on; returning false lets them write `return fail(...)`.
  bool fail(const char* what) {
    if (error_.empty()) error_ = std::string(what) + " en el byte " + std::to_string(i_);
    return false;
  }
  bool more() const { return i_ < t_.size(); }
  // The '\0' at the end of the text matches no JSON character, so callers can look ahead without a
  // bounds test.
  char peek() const { return more() ? t_[i_] : '\0'; }
  void space() {
    while (more() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r')) ++i_;
  }
  bool word(std::string_view w) {
    if (t_.substr(i_, w.size()) != w) return fail("palabra que no es de JSON");
    i_ += w.size();
    return true;
  }
  static bool digit(char c) { return c >= '0' && c <= '9'; }
  static int hex(char c) {
    if (digit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // The root has depth 0: 257 nested lists pass if the innermost is empty, but a value inside that
  // one reaches depth 257 and fails.
  bool value(int depth) {
    // Deep enough for any model, shallow enough for the stack.
    if (depth > 256) return fail("anidamiento demasiado profundo");
    switch (peek()) {
      case '{': return object(depth);
      case '[': return array(depth);
      case '"': return string();
      case 't': return word("true");
      case 'f': return word("false");
      case 'n': return word("null");
      default: return number();
    }
  }

  // The items of an object or a list up to `close`, each read by `item`.
  template <typename Item>
  bool items(char close, const char* expected, Item item) {
    ++i_;
    space();
    if (peek() == close) {
      ++i_;
      return true;
    }
    // After a comma another item must follow, so "[1,]" fails when the item reader meets the
    // bracket.
    while (true) {
      space();
      if (!item()) return false;
      space();
      if (peek() == ',') {
        ++i_;
        continue;
      }
      if (peek() == close) {
        ++i_;
        return true;
      }
      return fail(expected);
    }
  }

  // Keys are checked but not stored, so repeated keys are accepted.
  bool object(int depth) {
    return items('}', "se esperaba una coma o el cierre del objeto", [&] {
      if (peek() != '"') return fail("se esperaba una clave");
      if (!string()) return false;
      space();
      if (peek() != ':') return fail("se esperaban dos puntos");
      ++i_;
      space();
      return value(depth + 1);
    });
  }

  bool array(int depth) {
    return items(']', "se esperaba una coma o el cierre de la lista", [&] { return value(depth + 1); });
  }

  // Four hex digits after "\u"; -1 when they are not.
  int unit() {
    // The cursor moves only once all four digits are valid: "00e9" gives 14 * 16 + 9 = 233.
    if (i_ + 4 > t_.size()) return -1;
    int v = 0;
    for (size_t k = 0; k < 4; ++k) {
      const int h = hex(t_[i_ + k]);
      if (h < 0) return -1;
      v = v * 16 + h;
    }
    i_ += 4;
    return v;
  }

  bool string() {
    ++i_;
    while (true) {
      if (!more()) return fail("cadena sin cerrar");
      // Unsigned, because with a signed char the bytes from 0x80 up would be negative and pass for
      // control characters.
      const auto c = static_cast<unsigned char>(peek());
      if (c == '"') {
        ++i_;
        return true;
      }
      if (c < 0x20) return fail("carácter de control sin escapar en una cadena");
      if (c == '\\') {
        ++i_;
        const char e = peek();
        ++i_;
        if (e == 'u') {
          const int u = unit();
          if (u < 0) return fail("escape \\u incompleto");
          if (u >= 0xDC00 && u <= 0xDFFF) return fail("suplente bajo suelto");
          if (u >= 0xD800 && u <= 0xDBFF) {
            if (t_.substr(i_, 2) != "\\u") return fail("suplente alto sin pareja");
            i_ += 2;
            const int low = unit();
            // The -1 of a malformed unit is also below 0xDC00, so this one test covers it.
            if (low < 0xDC00 || low > 0xDFFF) return fail("suplente alto sin pareja");
          }
        } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos || e == '\0') {
          return fail("escape desconocido");
        }
        continue;
      }
      const size_t n = utf8SequenceLength(t_, i_);
      if (n == 0) return fail("bytes que no son UTF-8");
      i_ += n;
    }
  }

  bool number() {
    const size_t start = i_;
    if (peek() == '-') ++i_;
    // A leading zero ends the integer part: in "[01]" the 1 is left for the list, which expects a
    // comma or its close.
    if (peek() == '0') {
      ++i_;
    } else if (digit(peek())) {
      while (digit(peek())) ++i_;
    } else {
      // Steps back over a minus sign, so that "-inf" is reported at its first byte.
      i_ = start;
      return fail("se esperaba un valor");
    }
    if (peek() == '.') {
      ++i_;
      if (!digit(peek())) return fail("número sin cifras tras el punto");
      while (digit(peek())) ++i_;
    }
    if (peek() == 'e' || peek() == 'E') {
      ++i_;
      if (peek() == '+' || peek() == '-') ++i_;
      if (!digit(peek())) return fail("exponente sin cifras");
      while (digit(peek())) ++i_;
    }
    return true;
  }
};

}  // namespace

std::string checkJson(std::string_view text) { return Checker(text).run(); }

}  // namespace kavor::modelo
