// The engine writes its report in Windows-1252; the model holds UTF-8. A report that
// is already valid UTF-8 (one saved again by an editor) is taken as it is.
#include <cstdint>

#include "visor/modelo/encoding.h"
#include "visor/modelo/reader.h"

namespace kavor::modelo {
namespace {

// Walks sequence by sequence and gives up at the first malformed one, so a single bad byte
// anywhere makes the whole text count as not UTF-8.
bool validUtf8WithMultibyte(std::string_view s) {
  bool multibyte = false;
  for (size_t i = 0; i < s.size();) {
    const size_t n = utf8SequenceLength(s, i);
    if (n == 0) return false;
    multibyte = multibyte || n > 1;
    i += n;
  }
  return multibyte;
}

// Three bytes are the longest form needed: the callers pass kHigh entries or bytes up to 0xFF, all
// below 0x10000. 0xD1 becomes C3 91, and 0x20AC becomes E2 82 AC.
void appendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// 0x80..0x9F of Windows-1252; the five unassigned bytes keep their own code point.
constexpr std::uint16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                     0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

size_t utf8SequenceLength(std::string_view s, size_t at) {
  // `at` must be below s.size(). The cast keeps bytes from 0x80 up from turning negative where
  // char is signed.
  const auto c = static_cast<unsigned char>(s[at]);
  if (c < 0x80) return 1;
  size_t extra = 0;
  std::uint32_t cp = 0;
  if ((c & 0xE0) == 0xC0) {
    extra = 1;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3;
    cp = c & 0x07;
  } else {
    return 0;
  }
  // at + extra is the index of the last byte needed, so this must come before the loop reads
  // ahead.
  if (at + extra >= s.size()) return 0;
  for (size_t k = 1; k <= extra; ++k) {
    const auto cc = static_cast<unsigned char>(s[at + k]);
    if ((cc & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (cc & 0x3F);
  }
  // Indexed by extra: the smallest code point that needs that many continuation bytes. E0 80 80
  // decodes to 0, below 0x800, and is refused.
  static const std::uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
  if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return extra + 1;
}

std::string cp1252ToUtf8(std::string_view bytes) {
  bool ascii = true;
  for (char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) {
      ascii = false;
      break;
    }
  // The choice is made once for the whole text, never byte by byte. In "CA\xD1O" the D1 asks for a
  // continuation byte, O is none, and so every high byte is converted.
  if (ascii || validUtf8WithMultibyte(bytes)) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size() + 64);
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    // From 0xA0 up, Windows-1252 bytes equal their code points; only 0x80 to 0x9F need the table.
    if (c < 0x80)
      out += ch;
    else if (c < 0xA0)
      appendUtf8(out, kHigh[c - 0x80]);
    else
      appendUtf8(out, c);
  }
  return out;
}

}  // namespace kavor::modelo
