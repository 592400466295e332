/*
 * Feeds FreeFormatReader short texts held in memory and checks the values it stores, the line it
 * stops on and the exact wording of its Spanish error messages. Most tests follow the same path: a
 * reader is built over a string, fields are bound to local variables, readRecord or readTitle
 * moves through the lines in order, and the variables are compared afterwards. Variables start
 * from a mark value, so a field that was skipped can be told from one that was read. Refusals
 * arrive as InputError and are turned into text by errorOf. Tables of cases cover layout,
 * numerals, commas between digits, line ends and partly read files.
 */
#include "engine/format/free_reader.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace kavor {
namespace {

// Real values of fields that a record leaves alone keep this mark.
constexpr float kUnset = -999.0f;

// Binds one real field, named R1, R2 and so on, to each element of `values`. The reader stores its
// results in the elements through these fields, so the vector must stay alive and must not be
// resized between this call and the read.
std::vector<Field> realFields(std::vector<float>& values) {
  std::vector<Field> fields;
  for (std::size_t i = 0; i < values.size(); ++i) {
    fields.push_back(realField(std::string("R").append(std::to_string(i + 1)), values[i]));
  }
  return fields;
}

// The message of the InputError thrown by `action`, or a note that none was thrown.
template <class Action>
std::string errorOf(Action action) {
  // Only InputError is turned into text. Any other exception passes through and fails the test, so
  // a wrong exception type cannot pass for a message.
  try {
    action();
  } catch (const InputError& e) {
    return e.what();
  }
  return "<no error>";
}

// Layout of one record of four reals: separators, continuation lines, repeat counts,
// slashes, line ends. Each case reads the record and then a one-real record, so that a
// wrong idea of where the record ends shows up in the second value.
struct LayoutCase {
  // Printed with a failed comparison, to tell which row of the table failed.
  const char* what;
  std::string content;
  std::vector<float> expected;  // four values of the record
  float next;                   // value of the record that follows
  int lineAfter;                // lineNumber() after the first record
};

class FreeReaderLayout : public ::testing::TestWithParam<LayoutCase> {};

// The second read is the real check of the record's end. If the reader stopped too early, `next`
// would take a leftover value such as the 5 of "1 2 3 4 5 6" instead of the 9 on the following
// line.
TEST_P(FreeReaderLayout, ReadsRecordAndStartsNextOnNewLine) {
  const LayoutCase& c = GetParam();
  FreeFormatReader reader("kavor.dat", c.content);
  // The mark must differ from the values in the texts: null values and a slash leave fields as
  // they were, and the expected lists name kUnset in those places.
  std::vector<float> values(4, kUnset);
  reader.readRecord("four reals", realFields(values));
  EXPECT_EQ(values, c.expected) << c.what;
  // Compared before the second read, which moves the line number on.
  EXPECT_EQ(reader.lineNumber(), c.lineAfter) << c.what;
  float next = kUnset;
  reader.readRecord("next", {realField("NEXT", next)});
  EXPECT_EQ(next, c.next) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FreeReaderLayout,
    ::testing::Values(
        LayoutCase{"one line", "1 2 3 4\n9\n", {1, 2, 3, 4}, 9, 1},
        LayoutCase{"rest of line ignored", "1 2 3 4 5 6\n9\n", {1, 2, 3, 4}, 9, 1},
        LayoutCase{"over lines with empty and blank lines", "1\n\n  \t \n2 3\n\n4 5\n9\n",
                   {1, 2, 3, 4}, 9, 6},
        LayoutCase{"commas and tabs", "1,2\t3 ,\t, 4\n9\n", {1, 2, 3, 4}, 9, 1},
        LayoutCase{"line of commas only is passed over", "1 2\n,,,\n3 4\n9\n", {1, 2, 3, 4},
                   9, 3},
        LayoutCase{"leading separators", "  ,\t1 2 3 4\n9\n", {1, 2, 3, 4}, 9, 1},
        LayoutCase{"CRLF line ends", "1 2\r\n3 4\r\n9\r\n", {1, 2, 3, 4}, 9, 2},
        LayoutCase{"CR just before the value ending a line", "1 2 3 4\r\n9", {1, 2, 3, 4},
                   9, 1},
        LayoutCase{"last line without line end", "1 2 3 4\n9", {1, 2, 3, 4}, 9, 1},
        LayoutCase{"repeat count", "3*0.5 4\n9\n", {0.5f, 0.5f, 0.5f, 4}, 9, 1},
        LayoutCase{"repeat count beyond the record", "1 5*2\n9\n", {1, 2, 2, 2}, 9, 1},
        LayoutCase{"repeat count across lines", "1 2*2\n4\n9\n", {1, 2, 2, 4}, 9, 2},
        LayoutCase{"null values keep the fields", "1 2* 4\n9\n", {1, kUnset, kUnset, 4}, 9,
                   1},
        LayoutCase{"slash as a token", "1 2 / 3 4\n9\n", {1, 2, kUnset, kUnset}, 9, 1},
        LayoutCase{"slash right after a value", "1 2/\n9\n", {1, 2, kUnset, kUnset}, 9, 1},
        LayoutCase{"slash on a later line", "1\n2/3\n9\n", {1, 2, kUnset, kUnset}, 9, 2},
        LayoutCase{"slash before any value", "/\n9\n", {kUnset, kUnset, kUnset, kUnset}, 9,
                   1},
        LayoutCase{"slash after null values", "1 2*/\n9\n", {1, kUnset, kUnset, kUnset}, 9,
                   1},
        LayoutCase{"slash after the last value is ignored", "1 2 3 4/\n9\n", {1, 2, 3, 4}, 9,
                   1}));

TEST(FreeReader, EmptyRecordConsumesExactlyOneLine) {
  // An empty line, a line with values and a blank line are each one empty record.
  FreeFormatReader reader("kavor.dat", "\n1 2 3\n   \n7\n");
  // A record without fields takes the next line whatever it holds. A record with fields behaves
  // differently: it passes over blank lines until it finds values.
  reader.readRecord("empty 1", {});
  EXPECT_EQ(reader.lineNumber(), 1);
  reader.readRecord("empty 2", {});
  EXPECT_EQ(reader.lineNumber(), 2);
  reader.readRecord("empty 3", {});
  EXPECT_EQ(reader.lineNumber(), 3);
  int n = 0;
  reader.readRecord("after", {intField("N", n)});
  EXPECT_EQ(n, 7);
  EXPECT_EQ(reader.lineNumber(), 4);
}

TEST(FreeReader, IntegerAndRealFieldsInOneRecord) {
  FreeFormatReader reader("kavor.dat", "2 1 1 3 2 51 2\n20.0, 25.0 20.0\n");
  // Zero means that no line has been read yet; the first record moves it to 1.
  EXPECT_EQ(reader.lineNumber(), 0);
  int opcion = 0, clase = 0, tipo = 0, nvanos = 0, ntipos = 0, nscon = 0, netapas = 0;
  reader.readRecord("general data",
                    {intField("OPCION", opcion), intField("CLASE", clase),
                     intField("TIPOPUENTE", tipo), intField("NVANOS", nvanos),
                     intField("NTIPOS", ntipos), intField("NSCON", nscon),
                     intField("NETAPAS", netapas)});
  EXPECT_EQ(std::vector<int>({opcion, clase, tipo, nvanos, ntipos, nscon, netapas}),
            std::vector<int>({2, 1, 1, 3, 2, 51, 2}));
  // The span lengths mix a comma followed by a blank with a plain blank; together they still
  // separate just three values.
  std::vector<float> luz(3, kUnset);
  reader.readRecord("span lengths", realFields(luz));
  EXPECT_EQ(luz, std::vector<float>({20.0f, 25.0f, 20.0f}));
  EXPECT_EQ(reader.lineNumber(), 2);
}

// "2*5" gives 5 to A and B, "3*" without a value skips C, D and E, which keep their -1, and 8
// lands in F. Integer fields thus follow the same repeat and null rules as real ones.
TEST(FreeReader, RepeatCountInIntegerFields) {
  FreeFormatReader reader("kavor.dat", "2*5 3* 8\n");
  int a = -1, b = -1, c = -1, d = -1, e = -1, f = -1;
  reader.readRecord("phases per stage", {intField("A", a), intField("B", b), intField("C", c),
                                         intField("D", d), intField("E", e), intField("F", f)});
  EXPECT_EQ(std::vector<int>({a, b, c, d, e, f}), std::vector<int>({5, 5, -1, -1, -1, 8}));
}

// Real numerals, each compared with the same decimal value rounded to single precision
// by the compiler.
TEST(FreeReader, RealNumerals) {
  struct Case {
    const char* text;
    float expected;
  };
  // D and d are accepted as exponent letters like E, as in Fortran data. Numbers too small for a
  // float become zero or a subnormal and are not refused, unlike numbers that are too large. In
  // the last case the zeros after the point and the exponent 61 cancel, so the result is 1 and
  // digits and exponent must be weighed together.
  const Case cases[] = {
      {"3", 3.0f},
      {"3.", 3.0f},
      {".5", 0.5f},
      {"-2.5", -2.5f},
      {"3.0E6", 3.0e6f},
      {"2.5e-4", 2.5e-4f},
      {"1.5D3", 1.5e3f},
      {"1.5d-3", 1.5e-3f},
      {"+1E+2", 100.0f},
      {"0.1", 0.1f},
      {"-0.0", -0.0f},
      {"007.25", 7.25f},
      {"3.4028235E38", FLT_MAX},   // rounds down to the largest float
      {"1.0E-40", 1.0e-40f},       // subnormal in single precision
      {"1e-50", 0.0f},             // below single precision
      {"-1e-400", -0.0f},          // below double precision as well
      {"0e999999999999", 0.0f},    // zero with a huge exponent
      {"0.0000000000000000000000000000000000000000000000000000000000001e61", 1.0f},
  };
  for (const Case& c : cases) {
    float v = kUnset;
    // The text has no line end, so these cases also check that a value may stop at the very end of
    // the content.
    FreeFormatReader reader("kavor.dat", c.text);
    reader.readRecord("reals", {realField("V", v)});
    EXPECT_EQ(v, c.expected) << c.text;
    // The equality above cannot tell -0.0 from 0.0, so the sign is compared separately. This
    // matters for "-0.0" and for "-1e-400", which must stay negative when it shrinks to zero.
    EXPECT_EQ(std::signbit(v), std::signbit(c.expected)) << c.text;
  }
}

TEST(FreeReader, IntegerNumerals) {
  struct Case {
    const char* text;
    int expected;
  };
  // The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int, so the
  // plain literal with a minus sign would have a wider type. Leading zeros do not mean octal:
  // "007" is 7.
  const Case cases[] = {{"3", 3},           {"-7", -7},
                        {"+12", 12},        {"007", 7},
                        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1}};
  for (const Case& c : cases) {
    int v = 0;
    FreeFormatReader reader("kavor.dat", c.text);
    reader.readRecord("integers", {intField("N", v)});
    EXPECT_EQ(v, c.expected) << c.text;
  }
}

// Values refused: the message gives what was expected and shows what was found.
TEST(FreeReader, RefusedValues) {
  struct Case {
    // Chooses whether the text is read into integer or real fields; the same text may be valid for
    // one kind and refused for the other.
    Field::Kind kind;
    std::string text;
    std::string message;  // text after the field name
  };
  const auto I = Field::Kind::Integer;
  const auto R = Field::Kind::Real;
  // The form is judged apart from the range: "3E2" is no integer at all, while "2147483648" is one
  // that is too large and gets the message with the limits. After a valid repeat count the message
  // shows just the value, so "2*3.5" reports "3.5", but a bad count shows the whole token, as in
  // "0*1.0". Only the first star separates a count, hence "2*3*4" complains about "3*4". In "2,5e"
  // the comma separates, so 2 is read and the second value "5e" is refused.
  const Case cases[] = {
      {I, "3.0", "se esperaba un número entero, se encontró \"3.0\""},
      {I, "3E2", "se esperaba un número entero, se encontró \"3E2\""},
      {I, "abc", "se esperaba un número entero, se encontró \"abc\""},
      {I, "-", "se esperaba un número entero, se encontró \"-\""},
      {I, "+-3", "se esperaba un número entero, se encontró \"+-3\""},
      {I, "2147483648",
       "se esperaba un número entero entre -2147483648 y 2147483647, se encontró \"2147483648\""},
      {I, "-99999999999999999999",
       "se esperaba un número entero entre -2147483648 y 2147483647, se encontró "
       "\"-99999999999999999999\""},
      {I, "2*3.5", "se esperaba un número entero, se encontró \"3.5\""},
      {R, "1e39", "se esperaba un número real dentro del rango de precisión simple, se encontró \"1e39\""},
      {R, "-3.5E38", "se esperaba un número real dentro del rango de precisión simple, se encontró \"-3.5E38\""},
      {R, "1e400", "se esperaba un número real dentro del rango de precisión simple, se encontró \"1e400\""},
      {R, "1e99999999999999999999",
       "se esperaba un número real dentro del rango de precisión simple, se encontró "
       "\"1e99999999999999999999\""},
      {R, "inf", "se esperaba un número real, se encontró \"inf\""},
      {R, "-INF", "se esperaba un número real, se encontró \"-INF\""},
      {R, "nan", "se esperaba un número real, se encontró \"nan\""},
      {R, "0x1p3", "se esperaba un número real, se encontró \"0x1p3\""},
      {R, ".", "se esperaba un número real, se encontró \".\""},
      {R, "1.5.2", "se esperaba un número real, se encontró \"1.5.2\""},
      {R, "E5", "se esperaba un número real, se encontró \"E5\""},
      {R, "1e", "se esperaba un número real, se encontró \"1e\""},
      {R, "1e+", "se esperaba un número real, se encontró \"1e+\""},
      {R, "1.5+3", "se esperaba un número real, se encontró \"1.5+3\""},
      {R, "2,5e", "se esperaba un número real, se encontró \"5e\""},
      {R, "0*1.0", "se esperaba un contador de repetición positivo antes de \"*\", se encontró \"0*1.0\""},
      {R, "-2*1.0", "se esperaba un contador de repetición positivo antes de \"*\", se encontró \"-2*1.0\""},
      {R, "+2*1.0", "se esperaba un contador de repetición positivo antes de \"*\", se encontró \"+2*1.0\""},
      {R, "*1.0", "se esperaba un contador de repetición positivo antes de \"*\", se encontró \"*1.0\""},
      {R, "1.5*2", "se esperaba un contador de repetición positivo antes de \"*\", se encontró \"1.5*2\""},
      {R, "2*3*4", "se esperaba un número real, se encontró \"3*4\""},
      {R, "2*x", "se esperaba un número real, se encontró \"x\""},
  };
  for (const Case& c : cases) {
    int n = 0;
    float a = 0, b = 0;
    std::vector<Field> fields;
    if (c.kind == I) {
      // Both fields may share `n`, since only the message is checked and not the stored value. Two
      // fields are needed so that an error in a second value can still occur.
      fields = {intField("N", n), intField("N2", n)};
    } else {
      fields = {realField("A", a), realField("A2", b)};
    }
    FreeFormatReader reader("kavor.dat", "1\n\n" + c.text + "\n");
    std::vector<float> first(1);
    reader.readRecord("first", realFields(first));
    const std::string name = c.kind == I ? "N" : "A";
    const std::string msg = errorOf([&] { reader.readRecord("some record", fields); });
    // A bad first value is blamed on the first field, a bad second value on the second.
    EXPECT_TRUE(msg == "kavor.dat, línea 3, registro \"some record\", campo " + name + ": " +
                           c.message ||
                msg == "kavor.dat, línea 3, registro \"some record\", campo " + name + "2: " +
                           c.message)
        << c.text << "\n  got: " << msg;
  }
}

TEST(FreeReader, MessagesNameFileLineRecordAndField) {
  FreeFormatReader reader("kavor.dat", "title\n2 1 1\n3 2 3.0 2\n");
  reader.readTitle("title");
  int v[7] = {};
  const std::string msg = errorOf([&] {
    reader.readRecord("datos generales",
                      {intField("OPCION", v[0]), intField("CLASE", v[1]),
                       intField("TIPOPUENTE", v[2]), intField("NVANOS", v[3]),
                       intField("NTIPOS", v[4]), intField("NSCON", v[5]),
                       intField("NETAPAS", v[6])});
  });
  EXPECT_EQ(msg,
            "kavor.dat, línea 3, registro \"datos generales\", campo NSCON: se esperaba un número entero, "
            "se encontró \"3.0\"");
}

TEST(FreeReader, EndOfFile) {
  // Inside a record that still needs values: the last line of the file is named.
  {
    // Three line ends make three lines, and the last one opens no fourth. The values 1, 2 and 3
    // fill AREA, INERCIA and VSUP, so VINF is the field left waiting when the text ends.
    FreeFormatReader reader("kavor.dat", "1 2 3\n\n\n");
    float a, b, c, d;
    const std::string msg = errorOf([&] {
      reader.readRecord("sección tipo 2", {realField("AREA", a), realField("INERCIA", b),
                                           realField("VSUP", c), realField("VINF", d)});
    });
    EXPECT_EQ(msg,
              "kavor.dat, línea 3: fin del archivo en el registro \"sección tipo 2\", campo VINF: "
              "se esperaba un número real");
  }
  // Before a record begins, with the file ending without a line end.
  {
    FreeFormatReader reader("kavor.dat", "5");
    int n = 0, m = 0;
    reader.readRecord("first", {intField("N", n)});
    const std::string msg = errorOf([&] { reader.readRecord("second", {intField("M", m)}); });
    EXPECT_EQ(msg, "kavor.dat, línea 1: fin del archivo en el registro \"second\", campo M: se esperaba "
                   "un número entero");
  }
  // An empty record at the very end needs no line, and what follows still reads
  // the end of file.
  {
    FreeFormatReader reader("kavor.dat", "5\n");
    reader.readRecord("first", {});
    EXPECT_NO_THROW(reader.readRecord("adopted forces", {}));
    int m = 0;
    EXPECT_EQ(errorOf([&] { reader.readRecord("next", {intField("M", m)}); }),
              "kavor.dat, línea 1: fin del archivo en el registro \"next\", campo M: se esperaba un número entero");
  }
  // The title of an empty file.
  {
    FreeFormatReader reader("kavor.dat", "");
    // Without any line there is no number to give, so the message leaves out the line, and it
    // names no field because a title has none.
    EXPECT_EQ(errorOf([&] { reader.readTitle("título"); }),
              "kavor.dat: fin del archivo en el registro \"título\": se esperaba una línea de texto");
  }
}

TEST(FreeReader, TitleIsPaddedOrCutToWidth) {
  const std::string longLine(120, 'x');
  FreeFormatReader reader("kavor.dat", "PUENTE  3 VANOS\r\n" + longLine + "\n\nabc");
  // The first line has 15 characters, so 65 blanks fill it up to the default width of 80. The CR
  // before the LF belongs to the line end and must not show up in the title.
  EXPECT_EQ(reader.readTitle("title"), "PUENTE  3 VANOS" + std::string(65, ' '));
  EXPECT_EQ(reader.readTitle("title"), std::string(80, 'x'));
  // An empty line counts as a title of blanks and is not skipped as it would be before values.
  // Reading it here also shows that the 40 characters cut from the line before were dropped with
  // that line.
  EXPECT_EQ(reader.readTitle("title", 4), "    ");
  EXPECT_EQ(reader.readTitle("title", 2), "ab");
  EXPECT_EQ(reader.lineNumber(), 4);
}

TEST(FreeReader, FailUsesTheLineOfTheLastRecord) {
  FreeFormatReader reader("kavor.dat", "title\n2 1 1\n3 2\n4 2\n");
  reader.readTitle("title");
  std::vector<float> v(7);
  reader.readRecord("datos generales", realFields(v));
  EXPECT_EQ(errorOf([&] {
              // fail() is for checks the caller makes after a record has been read: it adds file,
              // line and record in front of the caller's text and names no field.
              reader.fail("datos generales", "NSCON ha de ser impar y estar entre 3 y 51, se encontró 4");
            }),
            "kavor.dat, línea 4, registro \"datos generales\": NSCON ha de ser impar y estar entre 3 y "
            "51, se encontró 4");
}

TEST(FreeReader, LongLines) {
  // A value at the end of a 100 000-character line, and 50 000 values on one line.
  std::string blanks(99990, ' ');
  std::string many;
  // The last value differs from the rest, so finding 7 at the back proves that the reader got to
  // the end of the line and did not just fill the fields with ones.
  for (int i = 0; i < 50000; ++i) many += (i == 49999 ? "7 " : "1 ");
  FreeFormatReader reader("kavor.dat", blanks + "2.5\n" + many + "\n");
  float a = 0;
  reader.readRecord("long", {realField("A", a)});
  EXPECT_EQ(a, 2.5f);
  std::vector<float> values(50000, kUnset);
  reader.readRecord("many", realFields(values));
  EXPECT_EQ(values.front(), 1.0f);
  EXPECT_EQ(values.back(), 7.0f);
  EXPECT_EQ(reader.lineNumber(), 2);

  // A 100 000-character numeral still reads; a 100 000-character word is cut short
  // in the message.
  const std::string longNumeral = "0." + std::string(99997, '0') + "1e99998";
  FreeFormatReader numeral("kavor.dat", longNumeral);
  float b = 0;
  numeral.readRecord("long numeral", {realField("B", b)});
  EXPECT_EQ(b, 1.0f);
  FreeFormatReader word("kavor.dat", std::string(100000, 'x'));
  const std::string msg = errorOf([&] { word.readRecord("long word", {realField("B", b)}); });
  // The message keeps the first 40 characters of the word and marks the cut with three dots, which
  // keeps it readable whatever the input.
  EXPECT_EQ(msg, "kavor.dat, línea 1, registro \"long word\", campo B: se esperaba un número real, "
                 "se encontró \"" + std::string(40, 'x') + "...\"");
}

TEST(FreeReader, BinaryBytesAreShownEscaped) {
  // None of these bytes separates values, so the whole line is one token. Control and non-ASCII
  // bytes appear in the message as \x and two hex digits, and so do the quote (\x22) and the
  // backslash (\x5C), so that neither can be confused with the quotes around the text or with an
  // escape.
  FreeFormatReader reader("kavor.dat", std::string("1\x01\xFF\"\\2\n", 7));
  int n = 0;
  EXPECT_EQ(errorOf([&] { reader.readRecord("binary", {intField("N", n)}); }),
            "kavor.dat, línea 1, registro \"binary\", campo N: se esperaba un número entero, se encontró "
            "\"1\\x01\\xFF\\x22\\x5C2\"");
}

// Pseudo-random bytes drawn mostly from the characters the reader gives a meaning to:
// whatever the mix, reading ends in values or an InputError, never a crash (run under
// the sanitizers).
TEST(FreeReader, GarbageNeverCrashes) {
  const char alphabet[] = "0123456789 .,\t\n\r/*+-eEdD\0\xFF";
  // A fixed start value makes every run produce the same texts, so a failure can be repeated.
  std::uint32_t state = 12345;
  const auto next = [&] {
    // Unsigned arithmetic wraps around modulo 2^32 by definition, so the overflow is intended. The
    // shift drops the lowest bits, which repeat with short periods in a generator of this kind.
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  int errors = 0;
  for (int trial = 0; trial < 2000; ++trial) {
    std::string content;
    const std::size_t length = next() % 60;
    for (std::size_t i = 0; i < length; ++i) {
      // About one byte in eight is arbitrary and the others come from the alphabet. The size is
      // taken with sizeof because the alphabet holds a NUL that would stop strlen; the 1
      // subtracted leaves out just the terminating NUL.
      content += next() % 8 == 0 ? static_cast<char>(next() & 0xFF)
                                 : alphabet[next() % (sizeof alphabet - 1)];
    }
    FreeFormatReader reader("kavor.dat", content);
    int n = 0;
    float r[3] = {};
    try {
      reader.readTitle("title");
      // Records with fields alternate with empty ones, so both ways of consuming lines meet the
      // same garbage, and an error ends the trial.
      for (int record = 0; record < 20; ++record) {
        reader.readRecord("mixed", {intField("N", n), realField("R1", r[0]),
                                    realField("R2", r[1]), realField("R3", r[2])});
        reader.readRecord("empty", {});
      }
    } catch (const InputError& e) {
      ++errors;
      // rfind with position 0 can match only at the start, so this checks that the message begins
      // with the file name.
      EXPECT_EQ(std::string(e.what()).rfind("kavor.dat", 0), 0u);
    }
    // A text of `length` bytes has at most `length` line ends and so at most length + 1 lines. A
    // larger number would mean that some line was counted twice.
    EXPECT_LE(reader.lineNumber(), static_cast<int>(length) + 1);
  }
  // Makes sure that the trials reached the error paths at all; without it the test could pass on
  // harmless texts alone.
  EXPECT_GT(errors, 0);
}

}  // namespace
}  // namespace kavor

namespace kavor {
namespace {

// A comma between two digits may be a decimal comma: such a line must end its record
// exactly. Each case reads a record of `reals` reals or `ints` integers from the second
// line of `content` (the first is the title) and then, if it read, one more integer.
struct CommaCase {
  const char* what;
  std::string content;
  // A case uses one kind of field, and the other count stays 0.
  int reals, ints;
  // Must be an empty string and not null for a record that reads, since the test looks at its
  // first character.
  const char* error;    // a part of the message; empty: the record reads
  int warnings;         // when it reads
};

TEST(FreeReader, CommaBetweenDigitsMustEndItsRecordExactly) {
  // For reals, a line with a comma between two digits must hold exactly the values the record
  // still needs. "25,5" counts as 2 where 1 is needed and is refused, while "25,30" for two reals
  // reads with a warning. The need is what remains: after "1 2", a record of six needs 4, so "3,4"
  // falls short even though more lines follow. Repeat counts are counted in full, a slash may end
  // the record early, and a note stops the count, so the 2 in "tramo 2" does no harm. Integer
  // records are exempt and give no warning.
  const CommaCase casos[] = {
      {"span of a one-span deck", "T\n25,5\n7\n", 1, 0,
       "kavor.dat, línea 2, registro \"R\": se encontró \"25,5\", 2 valores donde el registro necesita 1; "
       "el separador decimal es el punto: escriba 25.5, no 25,5 (la coma separa valores)", 0},
      {"materials shifted", "T\n3,5E6 4000,0 350 0,0002 2 1,5\n7\n", 6, 0,
       "se encontró \"3,5E6 4000,0 350 0,0002 2 1,5\", 10 valores donde el registro necesita 6", 0},
      {"record going on to the next line", "T\n3,5 4000\n350 2 1 5\n7\n", 6, 0,
       "línea 2, registro \"R\": se encontró \"3,5 4000\", 3 valores donde el registro necesita 6, y el "
       "registro seguiría en la línea siguiente; el separador decimal es el punto: escriba 3.5, no 3,5", 0},
      {"comma line in the middle of a record", "T\n1 2\n3,4\n5 6\n7\n", 6, 0,
       "línea 3, registro \"R\": se encontró \"3,4\", 2 valores donde el registro necesita 4, y el registro seguiría", 0},
      {"an integer record holding more", "T\n3,0,1,1,1,51,1,2\n7\n", 0, 7, "", 0},
      {"integer record with a note", "T\n3,0,1,1,1,51,1   ! opciones\n7\n", 0, 7, "", 0},
      {"integer record going on to the next line", "T\n3,0,1\n1,1,51,1\n7\n", 0, 7, "", 0},
      {"a unit after a decimal comma", "T\n25,5 m\n7\n", 1, 0,
       "línea 2, registro \"R\": se encontró \"25,5 m\", 2 valores donde el registro necesita 1; "
       "el separador decimal es el punto: escriba 25.5, no 25,5 (la coma separa valores)", 0},
      {"reals with a note", "T\n13.5,16.0 ! tramo\n7\n", 2, 0, "", 1},
      {"reals with a note holding a number", "T\n13.5,16.0 tramo 2\n7\n", 2, 0, "", 1},
      {"a note right after the values", "T\n25,30 !luces\n7\n", 2, 0, "", 1},
      {"a number after the values, then a note", "T\n25,30 40 ! luces\n7\n", 2, 0,
       "se encontró \"25,30 40 ! luces\", 3 valores donde el registro necesita 2; "
       "el separador decimal es el punto: escriba 25.30, no 25,30", 0},
      {"a repeat count left over", "T\n25,30 2*0\n7\n", 2, 0, "3 valores donde el registro necesita 2", 0},
      {"a repeat count beyond the record", "T\n1,2 3*0\n7\n", 4, 0, "donde el registro necesita 4", 0},
      {"stored integer record", "T\n3,0,1,1,1,51,1\n7\n", 0, 7, "", 0},
      {"integer record with a slash", "T\n3,0/\n7\n", 0, 7, "", 0},
      {"reals that end the record exactly", "T\n25,30\n7\n", 2, 0, "", 1},
      {"reals ending on the comma line", "T\n1 2\n3,4\n7\n", 4, 0, "", 1},
      {"reals and a slash", "T\n25,3 /\n7\n", 4, 0, "", 1},
      {"commas beside blanks are separators", "T\n25, 5\n7\n", 1, 0, "", 0},
      {"rest of a line without such a comma is ignored", "T\n25 5,\n7\n", 1, 0, "", 0},
      {"a comma in the title", "LOSA 20,5 M, 2 VANOS\n25\n7\n", 1, 0, "", 0},
      {"no decimal comma to show", "T\n0.0,16.0 2\n7\n", 2, 0,
       "3 valores donde el registro necesita 2; el separador decimal es el punto (la coma separa valores)", 0},
  };
  for (const CommaCase& c : casos) {
    SCOPED_TRACE(c.what);
    FreeFormatReader reader("kavor.dat", c.content);
    std::vector<std::string> avisos;
    // Collects the warnings of this case alone, since reader and list are created anew for each
    // row.
    reader.setWarningSink([&](const std::string& a) { avisos.push_back(a); });
    reader.readTitle("título");
    std::vector<float> reales(static_cast<std::size_t>(c.reals), kUnset);
    std::vector<int> enteros(static_cast<std::size_t>(c.ints), -1);
    // The fields point into `reales` and `enteros`, which already have their final size and are
    // not changed in length afterwards.
    std::vector<Field> campos = realFields(reales);
    for (std::size_t i = 0; i < enteros.size(); ++i) campos.push_back(intField("I" + std::to_string(i + 1), enteros[i]));
    const std::string error = errorOf([&] { reader.readRecord("R", campos); });
    // The hint of a decimal point is never given for a record of integers.
    if (c.reals == 0) {
      EXPECT_EQ(error.find("escriba"), std::string::npos) << error;
    }
    if (*c.error != '\0') {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      // After a refused record the stored values and the position are not checked; the message is
      // the whole result of such a case.
      continue;
    }
    EXPECT_EQ(error, "<no error>");
    // Stops the test when the number differs, because the checks below read avisos[0].
    ASSERT_EQ(avisos.size(), static_cast<std::size_t>(c.warnings));
    if (c.warnings > 0) {
      // The warning names the line on which the record ended, so it must be compared before the
      // next read moves lineNumber() on.
      EXPECT_NE(avisos[0].find("kavor.dat, línea " + std::to_string(reader.lineNumber()) + ", registro \"R\": las comas de"),
                std::string::npos) << avisos[0];
      EXPECT_NE(avisos[0].find("se han leído como separadores de valores (el separador decimal es el punto)"),
                std::string::npos) << avisos[0];
    }
    int siguiente = 0;
    // Reading 7 shows that the record left the reader at the start of the following line, also
    // when a note or ignored values stood after its last value.
    reader.readRecord("S", {intField("S", siguiente)});
    EXPECT_EQ(siguiente, 7);
  }

  // The values of the records that read, as a comma separates them.
  FreeFormatReader reader("kavor.dat", "3,0,1,1,1,51,1\n25,30\n");
  int g[7];
  std::vector<Field> generales;
  for (int& v : g) generales.push_back(intField("G", v));
  reader.readRecord("datos generales", generales);
  // The parentheses around the second vector are needed: the preprocessor would otherwise take the
  // commas inside the braces as separators of macro arguments.
  EXPECT_EQ(std::vector<int>(g, g + 7), (std::vector<int>{3, 0, 1, 1, 1, 51, 1}));
  float l1 = 0, l2 = 0;
  reader.readRecord("luces", {realField("L1", l1), realField("L2", l2)});
  EXPECT_EQ(l1, 25.0f);
  EXPECT_EQ(l2, 30.0f);
}

}  // namespace
}  // namespace kavor

namespace kavor {
namespace {

// Line ends of every kind, NUL bytes, and a file of which only the start was read: each
// case reads a title and two records of one integer each ("R" then "S"), as far as it
// can; what it read, where, and what trailingData() says afterwards.
struct LinesCase {
  const char* what;
  std::string content;
  // When larger than the content, it tells the reader that the text is just the start of a longer
  // file, which changes what the end of the text means.
  std::uint64_t wholeSize;  // 0: the content is the whole file
  const char* error;        // a part of the message; empty: both records read
  const char* trailing;     // a part of trailingData(); empty: nothing after the records
};

TEST(FreeReader, LineEndsNulBytesAndTheUnreadRestOfAFile) {
  // A lone CR ends a line only where the text has no LF; otherwise it stays in the token, as in
  // "1\x0D2". Texts with a NUL are built with an explicit length, since a plain literal would end
  // at the NUL. The bytes reported run from the first line with something on it to the end of the
  // whole file: the records take 11 bytes, so 1000 - 11 = 989. With only blanks after them, the 13
  // bytes held leave 987 unread. A last line cut by the limit is refused, because its number might
  // go on.
  const LinesCase casos[] = {
      {"LF", "TITULO\n1\n2\n", 0, "", ""},
      {"CR LF", "TITULO\r\n1\r\n2\r\n", 0, "", ""},
      {"CR alone (old Mac editors)", "TITULO\r1\r2\r", 0, "", ""},
      {"CR alone without a last line end", "TITULO\r1\r2", 0, "", ""},
      {"CR alone, blank lines between", "TITULO\r\r1\r \r2\r", 0, "", ""},
      {"a CR alone in a file of LF line ends is no line end", "TITULO\n1\r2\n", 0,
       "kavor.dat, línea 2, registro \"R\", campo R: se esperaba un número entero, se encontró \"1\\x0D2\"", ""},
      {"blank lines and blanks after the last record", "TITULO\n1\n2\n\n   \t\n\r\n", 0, "", ""},
      {"a NUL in the title", std::string("TIT\0ULO\n1\n2\n", 12), 0,
       "kavor.dat, línea 1, registro \"título\": se encontró un byte nulo (NUL) en la columna 4, donde se esperaba "
       "texto; kavor.dat ha de ser un archivo de texto", ""},
      {"a NUL on the line of a record", std::string("TITULO\n1\n 2\0\n", 13), 0,
       "kavor.dat, línea 3, registro \"S\": se encontró un byte nulo (NUL) en la columna 3", ""},
      {"a NUL on a blank line passed over", std::string("TITULO\n1\n\0\n2\n", 13), 0,
       "kavor.dat, línea 3, registro \"S\": se encontró un byte nulo (NUL) en la columna 1", ""},
      {"a NUL after the last record", std::string("TITULO\n1\n2\n\0\n", 13), 0, "",
       "kavor.dat, línea 4: el archivo sigue después del último registro que el cálculo lee (2 bytes desde aquí"},
      {"the deck again after it", "TITULO\n1\n2\nTITULO\n1\n2\n", 0, "",
       "kavor.dat, línea 4: el archivo sigue después del último registro que el cálculo lee (11 bytes desde aquí"},
      {"more after blank lines, CR alone", "TITULO\r1\r2\r\r\r7 7\r", 0, "", "kavor.dat, línea 6: el archivo sigue"},
      {"only the start read, the records in it", "TITULO\n1\n2\n3 4", 1000, "",
       "kavor.dat, línea 4: el archivo sigue después del último registro que el cálculo lee (989 bytes desde aquí"},
      {"only the start read, blanks after the records", "TITULO\n1\n2\n \n", 1000, "",
       "kavor.dat: el archivo sigue después del último registro que el cálculo lee: 987 bytes más que no se han leído"},
      {"only the start read, cutting the last record's line", "TITULO\n1\n2", 1000,
       "kavor.dat, línea 3, registro \"S\": el archivo tiene 1000 bytes y se leen solo los 10 primeros, que bastan "
       "para el mayor tablero posible; el registro no está en ellos", ""},
      {"only the start read, ending before the last record", "TITULO\n1\n", 1000,
       "kavor.dat, línea 3, registro \"S\": el archivo tiene 1000 bytes", ""},
  };
  for (const LinesCase& c : casos) {
    SCOPED_TRACE(c.what);
    // With 0 as the size the content counts as complete, so a last line without a line end is
    // accepted; with a larger size the same line is refused.
    FreeFormatReader reader("kavor.dat", c.content, c.wholeSize);
    int r = -1, s = -1;
    std::string title;
    const std::string error = errorOf([&] {
      // Width 6 fits "TITULO" exactly, so a stray CR or a blank used as padding would show in the
      // comparison below.
      title = reader.readTitle("título", 6);
      reader.readRecord("R", {intField("R", r)});
      reader.readRecord("S", {intField("S", s)});
    });
    if (*c.error != '\0') {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      // A case with an error ends here: trailingData() is asked only once both records have been
      // read, as it speaks of what follows the last one.
      continue;
    }
    ASSERT_EQ(error, "<no error>");
    EXPECT_EQ(title, "TITULO");
    EXPECT_EQ(r, 1);
    EXPECT_EQ(s, 2);
    const auto trailing = reader.trailingData();
    if (*c.trailing == '\0') {
      // The streamed text is evaluated only when the check fails, that is, when `trailing` holds a
      // value, so an empty optional is not dereferenced.
      EXPECT_FALSE(trailing.has_value()) << *trailing;
    } else {
      // Must stop the test on failure, because the next line dereferences `trailing`.
      ASSERT_TRUE(trailing.has_value());
      EXPECT_NE(trailing->find(c.trailing), std::string::npos) << *trailing;
    }
  }
}

}  // namespace
}  // namespace kavor
