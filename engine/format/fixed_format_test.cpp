#include "engine/format/fixed_format.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace kavor::fmt {
namespace {

struct RealCase {
  double value;
  int w;
  int d;
  const char* expected;
};

TEST(FormatF, Table) {
  const RealCase cases[] = {
      {1234.5, 10, 2, "   1234.50"},
      {-12.345, 8, 3, " -12.345"},
      // Rounding from the binary value: 2.675 is stored just below 2.675, and 0.125
      // is an exact tie that printf rounds to even.
      {2.675, 5, 2, " 2.67"},
      {0.125, 5, 2, " 0.12"},
      {0.375, 5, 2, " 0.38"},
      {9.996, 5, 2, "10.00"},
      // The leading zero only when the field has room for it.
      {0.5, 4, 2, "0.50"},
      {0.5, 3, 2, ".50"},
      {0.5, 2, 2, "**"},
      {-0.5, 5, 2, "-0.50"},
      {-0.5, 4, 2, "-.50"},
      {-0.5, 3, 2, "***"},
      // Negative values that round to zero keep their sign, as does negative zero.
      {-0.001, 6, 2, " -0.00"},
      {-0.001, 4, 2, "-.00"},
      {-0.0, 5, 2, "-0.00"},
      {0.0, 5, 2, " 0.00"},
      // d = 0: the number ends with its point, and keeps at least one digit.
      {3.0, 5, 0, "   3."},
      {140.0, 8, 0, "    140."},
      {0.4, 5, 0, "   0."},
      {0.4, 2, 0, "0."},
      {0.4, 1, 0, "*"},
      {-0.4, 3, 0, "-0."},
      {-0.4, 2, 0, "**"},
      {2.5, 3, 0, " 2."},
      // Values that do not fit, including by their sign or by rounding up.
      {100.0, 6, 3, "******"},
      {99.999, 6, 3, "99.999"},
      {99.9996, 6, 3, "******"},
      {-9.5, 4, 2, "****"},
      {1e10, 8, 2, "********"},
      {1e300, 12, 2, "************"},
      {INFINITY, 8, 2, "Infinity"},
      {-INFINITY, 5, 2, " -Inf"},
      {NAN, 2, 1, "**"},
  };
  for (const RealCase& c : cases)
    EXPECT_EQ(formatF(c.value, c.w, c.d), c.expected) << c.value << " in F" << c.w << "." << c.d;
}

TEST(FormatE, Table) {
  const RealCase cases[] = {
      {123.456, 15, 6, "   0.123456E+03"},
      {-123.456, 15, 6, "  -0.123456E+03"},
      {0.0, 15, 6, "   0.000000E+00"},
      {-0.0, 10, 3, "-0.000E+00"},
      {0.5, 10, 3, " 0.500E+00"},
      {0.001234, 10, 2, "  0.12E-02"},
      {1.0, 7, 1, "0.1E+01"},
      // Rounding carries into the exponent.
      {9.9999996, 10, 3, " 0.100E+02"},
      {0.99996, 10, 4, "0.1000E+01"},
      // The leading zero goes first when the field is narrow.
      {-123.456, 13, 6, "-0.123456E+03"},
      {-123.456, 12, 6, "-.123456E+03"},
      {-123.456, 11, 6, "***********"},
      {123.456, 11, 6, ".123456E+03"},
      // Exponents of three digits take the place of the letter.
      {1.5e200, 12, 4, "  0.1500+201"},
      {1e-120, 12, 4, "  0.1000-119"},
      {1e-100, 12, 4, "  0.1000E-99"},
  };
  for (const RealCase& c : cases)
    EXPECT_EQ(formatE(c.value, c.w, c.d), c.expected) << c.value << " in E" << c.w << "." << c.d;
}

TEST(FormatI, Table) {
  const struct {
    long long value;
    int w;
    const char* expected;
  } cases[] = {
      {42, 5, "   42"}, {-42, 3, "-42"},  {-42, 2, "**"},         {0, 1, "0"},
      {-5, 1, "*"},     {12345, 4, "****"}, {12345, 5, "12345"}, {7, 0, "7"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatI(c.value, c.w), c.expected) << c.value << " in I" << c.w;
}

TEST(FormatA, ShortTextIsRightAlignedLongTextTruncated) {
  EXPECT_EQ(formatA("ABC", 5), "  ABC");
  EXPECT_EQ(formatA("ABCDEF", 3), "ABC");
  EXPECT_EQ(formatA("ABC", 3), "ABC");
  EXPECT_EQ(formatA("", 2), "  ");
}

TEST(FormatF, FloatsArePrintedFromTheirExactSingleValue) {
  // 0.0025f is stored as 0.00249999994…, the double 0.0025 just above the tie.
  EXPECT_EQ(render("F6.3", {0.0025f})[0], " 0.002");
  EXPECT_EQ(render("F6.3", {0.0025})[0], " 0.003");
  EXPECT_EQ(render("F12.10", {0.1f})[0], "0.1000000015");
  EXPECT_EQ(render("F10.2", {16653.29f})[0], "  16653.29");
}

struct RenderCase {
  const char* format;
  std::vector<Value> values;
  std::vector<std::string> expected;
};

TEST(Render, Table) {
  const RenderCase cases[] = {
      {R"("SECCION TIPO NUMERO:" I5 / "=========================")",
       {7},
       {"SECCION TIPO NUMERO:    7", "========================="}},
      // Every "/" ends a line and the end of the format ends the last one.
      {R"(/ / "A" /)", {}, {"", "", "A", ""}},
      {R"(//"A"/)", {}, {"", "", "A", ""}},
      {R"(2/ "A")", {}, {"", "", "A"}},
      {"", {}, {""}},
      // A row of a repeat with fewer values ends after its last value and the format
      // goes on after the repeat, so its line end still gives the empty line;
      // elsewhere output stops at the first field without a value.
      {R"("M POS " 11(F8.2))", {1.0f, 2.5f, -3.25f}, {"M POS     1.00    2.50   -3.25"}},
      {R"("Q NEG " 11(F8.2) /)", {1.0f, 2.5f, -3.25f}, {"Q NEG     1.00    2.50   -3.25", ""}},
      {R"("M POS " 11(F8.2) /)", {}, {"M POS ", ""}},
      // The blanks after the last value inside the repeat go with the missing fields;
      // a full row keeps them, and so do blanks outside the repeat.
      {R"("X" 1X 3(F4.1 2X) "|")", {1.0f, 2.0f}, {"X  1.0   2.0|"}},
      {R"("X" 1X 3(F4.1 2X) "|")", {1.0f, 2.0f, 3.0f}, {"X  1.0   2.0   3.0  |"}},
      {R"("X" 3(2X F4.1))", {1.0f}, {"X   1.0"}},
      {R"(I2 1X 3(F4.1))", {7}, {" 7 "}},
      {R"("S" 3F4.1 "T")", {1.0f}, {"S 1.0T"}},
      {R"("A" I2 "B" I2 "C")", {1}, {"A 1B"}},
      {R"(I3 / "X")", {}, {""}},
      // After a repeat cut short, what follows it is written; blanks of the repeat go,
      // a text of the repeat stays, nested groups end as their outer repeat does.
      {R"("X" 1X 3(F4.1 2X) 1X "|")", {1.0f}, {"X  1.0 |"}},
      {R"("A" 2(2X "B" I2 1X) 3X "C")", {5}, {"A  B 5   B   C"}},
      {R"(2(I1 2(1X I1)) "E")", {1, 2}, {"1 2E"}},
      {R"(2(I2 /))", {1}, {" 1", ""}},
      // Repeat groups, repeat counts on single items, blanks and commas as separators.
      {R"(I2 I8 2(F10.3 2X) I6)",
       {1, 2, 0.0f, 12.5f, 3},
       {" 1       2     0.000      12.500       3"}},
      {R"("C" 3F8.2)", {1.0f, 2.0f, 3.0f}, {"C    1.00    2.00    3.00"}},
      {R"("C",3F8.2)", {1.0f, 2.0f, 3.0f}, {"C    1.00    2.00    3.00"}},
      {R"(2(I1 2("x")))", {1, 2}, {"1xx2xx"}},
      {R"(2(I1,2("x"),"|"))", {1}, {"1xx|"}},
      {R"(5X "A" X "B")", {}, {"     A B"}},
      {R"(i3 f6.2 e10.3 a3)", {1, 2.0, 3.0, "abc"}, {"  1  2.00 0.300E+01abc"}},
      {R"("VANO" 1X I2 4X "LUZ" 1X F6.3)", {1, 100.0f}, {"VANO  1    LUZ ******"}},
      {R"(5X "DIAGONAL MATRIX TERM   =" E15.6)",
       {-0.00123},
       {"     DIAGONAL MATRIX TERM   =  -0.123000E-02"}},
      // Values left at the end of the format start it again on a new line.
      {"I3", {1, 2, 3}, {"  1", "  2", "  3"}},
      {R"("R" I2 I2)", {1, 2, 3}, {"R 1 2", "R 3"}},
      // Texts: A without width as is; doubled quotes; apostrophes inside quotes.
      {R"("[" A "]")", {"  raw  "}, {"[  raw  ]"}},
      {R"("SAY ""HI""" 'IT''S' "L'A")", {}, {R"(SAY "HI"IT'SL'A)"}},
  };
  for (const RenderCase& c : cases) EXPECT_EQ(render(c.format, c.values), c.expected) << c.format;
}

// A layout written as "..."_fmt is parsed while compiling, a format given as text when
// the program runs: the same parser, so the same lines.
TEST(Render, LayoutsParsedWhileCompilingRenderAsTheSameTextParsedAtRunTime) {
  const auto same = [](const Format& compiled, const std::vector<Value>& values) {
    std::string atCompile, atRun;
    renderLines(atCompile, compiled, values.data(), values.size());
    renderLines(atRun, compiled.text(), values.data(), values.size());
    EXPECT_EQ(atCompile, atRun) << compiled.text();
    EXPECT_FALSE(atCompile.empty());
  };
  same(R"("VANO" I2 5X "1" 7X "2" / "COEFICIENTES DE COMBINACIÓN" 2(F8.2 2X) I3)"_fmt, {1, 2.5f, -3.25f, 4});
  same(R"("M POS " 11(F8.2) /)"_fmt, {2.5f, -3.25f});
  same(R"(2(I1 2(1X F6.2)) "E")"_fmt, {1, 2.5f, -3.25f, 4});
  same(R"('IT''S' I4 / 3(/) E12.4)"_fmt, {7, 1.5e-3, 8, 2.0});
}

// A layout given a value for each of its fields is written by code made for it while
// compiling; any other count of values, and every format made at run time, by the
// general renderer. The two must give the same lines for every kind of field, at the
// limits of the fixed-size copies (16 and 64 columns), for values that overflow their
// field and for values that are not single precision.
TEST(Render, ALayoutWithAValueForEachFieldWritesWhatTheGeneralRendererWrites) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    const Format& format;
    std::vector<std::vector<Value>> rows;
  } cases[] = {
      {R"("HIPOTESIS DE CARGA" I3 2X "VANO" I3 "SECCION" I3 "TENSION" F10.2)"_fmt,
       {{1, 10, 51, -123.45f}, {999, -99, 1000, 1e9f}, {0, 0, 0, -0.0f}, {-1, 7, 3, 1234567.0f}}},
      {"F3.0 F4.1 F5.2 F6.3 F7.4 F8.5 F9.6 F10.7 F11.8 F12.9"_fmt,
       {{0.5f, 0.25f, 0.125f, 0.0625f, 2.5f, -0.5f, 1e-3f, 16653.29f, 0.3f, 1.0f / 3.0f},
        {1.5f, -0.05f, 2.675f, -1e-7f, 999.99995f, 12.345f, -0.0f, 7.0f, 99.5f, 0.001f},
        {0.1, 2.675, inf, -inf, nan, 1e300, -12.5, 0.0, 100.0, 1e-12}}},
      {"I0 I70 F70.2 F8.12 E12.4 A4 A"_fmt,
       {{-1234, 5, 1.5f, 0.1f, 2.0e-3, "ABCDEFG", "un texto entero"}, {0, -7, -0.5f, 1.0f, -1.0e12, "AB", ""}}},
      {"F16.2 F17.2 I16 I17 I64 I65 F64.3 F65.3"_fmt,
       {{-1.0f, 2.0f, -3, 4, -5, 6, 7.5f, -8.25f}, {1e15f, -1e16f, 1234567890123456LL, -1234567890123456LL,
                                                    std::numeric_limits<long long>::min(), 1LL, 1e30f, 0.001f}}},
      {"F4.3 F3.2 F2.1 F1.0 I1 I2"_fmt, {{0.5f, -0.5f, 0.25f, 0.0f, -1, -1}, {-0.0f, 0.994f, 0.96f, 5.0f, 9, -9}}},
      {R"("X" 3(I2 1X) / 2(F6.2) "E" / 2X A3 1X "|")"_fmt, {{1, 2, 3, 1.5f, -2.25f, "AB"}, {-9, 99, 100, 1e5f, 0.005f, "ABCD"}}},
      {R"(70("-") I2 20("=") / 65("*"))"_fmt, {{42}}},
      {R"("COEFICIENTES DE COMBINACIÓN" / "SOLO TEXTO")"_fmt, {{}}},
  };
  for (const auto& c : cases) {
    for (const auto& row : c.rows) {
      std::string full, general;
      renderLines(full, c.format, row.data(), row.size());
      renderLines(general, c.format.text(), row.data(), row.size());
      EXPECT_EQ(full, general) << c.format.text();
      EXPECT_EQ(full.back(), '\n') << c.format.text();
    }
  }
  // A value of the wrong kind is refused as by the general renderer.
  const auto throws = [](const Format& format, const std::vector<Value>& values) {
    std::string text;
    EXPECT_THROW(renderLines(text, format, values.data(), values.size()), std::invalid_argument) << format.text();
  };
  throws("I3 F8.2"_fmt, {1, 2});
  throws("I3 F8.2"_fmt, {1.0f, 2.0f});
  throws("A4 I2"_fmt, {1, 2});
  throws("A I2"_fmt, {3, 2});
  throws("E10.3 I2"_fmt, {3, 2});
}

TEST(Render, LiteralsLeaveAsWindows1252AndTextValuesPassUnchanged) {
  const auto lines = render(R"("COEFICIENTES DE COMBINACIÓN " A4 A)", {"\xD3xy", "Ó"});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "COEFICIENTES DE COMBINACI\xD3N  \xD3xyÓ");
}

TEST(Render, SameFormatWithOtherValues) {
  // The parsed format is cached; the values must not be.
  EXPECT_EQ(render("I4 F6.1", {1, 2.0}), std::vector<std::string>{"   1   2.0"});
  EXPECT_EQ(render("I4 F6.1", {3, -4.5}), std::vector<std::string>{"   3  -4.5"});
}

TEST(Render, MalformedFormatsAndWrongValuesThrow) {
  const RenderCase cases[] = {
      {R"("open)", {}, {}},
      {"2(I3", {1}, {}},
      {"I3)", {1}, {}},
      {"Q5", {}, {}},
      {"F8", {1.0}, {}},
      {"F8.", {1.0}, {}},
      {"E10.0", {1.0}, {}},
      {"0I3", {1}, {}},
      {"3\"A\"", {}, {}},
      {"99999999(I1)", {1}, {}},
      {"I3", {1.5}, {}},
      {"F8.2", {1}, {}},
      {"A3", {2}, {}},
      {"I3", {"text"}, {}},
      {R"("NO FIELDS")", {1}, {}},
  };
  for (const RenderCase& c : cases) {
    EXPECT_THROW(render(c.format, c.values), std::invalid_argument) << c.format;
    EXPECT_THROW(render(c.format, c.values), std::invalid_argument) << c.format << " (second time)";
  }
  EXPECT_THROW(render(std::string(200, '(') + "I1" + std::string(200, ')'), {1}), std::invalid_argument);
}

TEST(ShortestFloat, Table) {
  const struct {
    float value;
    const char* expected;
  } cases[] = {
      {0.1f, "0.1"}, {16653.29f, "16653.29"}, {10.0f, "10"}, {1e-5f, "1e-05"},
      {-2.5f, "-2.5"}, {0.0f, "0"},         {1e10f, "1e+10"}, {123456.7f, "123456.7"},
  };
  for (const auto& c : cases) EXPECT_EQ(shortestFloat(c.value), c.expected);
}

TEST(ShortestFloat, ReadsBackAsTheSameFloat) {
  const float values[] = {1.0f / 3.0f, FLT_MIN, FLT_MAX, FLT_TRUE_MIN, -7.0e-3f, 16777216.0f,
                          0.3f,        2.675f,  1e38f,   0.00014f,     -0.0f};
  for (float v : values) {
    const std::string text = shortestFloat(v);
    EXPECT_EQ(std::strtof(text.c_str(), nullptr), v) << text;
    EXPECT_EQ(std::signbit(std::strtof(text.c_str(), nullptr)), std::signbit(v)) << text;
  }
}

TEST(FreeFormLine, LeadingBlankAndValuesSeparatedByBlanks) {
  EXPECT_EQ(freeFormLine({1, 2.5f, "ABC"}), " 1 2.5 ABC");
  EXPECT_EQ(freeFormLine({0.1f, -3, 16653.29f, 1e-5f}), " 0.1 -3 16653.29 1e-05");
  EXPECT_EQ(freeFormLine({"\xD3"}), " \xD3");
  EXPECT_EQ(freeFormLine({}), " ");
}

TEST(ToWindows1252, Table) {
  const struct {
    const char* utf8;
    const char* expected;
  } cases[] = {
      {"VANO 1", "VANO 1"},
      {"COMBINACIÓN", "COMBINACI\xD3N"},
      {"año ÁÉÍÚÜ", "a\xF1o \xC1\xC9\xCD\xDA\xDC"},
      {"\xC2\xA0", "\xA0"},                // no-break space
      {"€ — ‘’", "\x80 \x97 \x91\x92"},     // the code page's own 0x80..0x9F
      {"ĉ 漢 😀", "? ? ?"},                 // outside the code page
      {"\xC2\x85", "?"},                   // a C1 control is not in the code page
      {"\xFF" "A", "?A"},                  // stray bytes do not swallow what follows
      {"\xC3", "?"},                       // truncated sequence at the end
      {"\xC3" "A", "?A"},
      {"\xC0\xAF", "??"},                  // overlong encoding of '/'
      {"\xED\xA0\x80", "???"},             // surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(toWindows1252(c.utf8), c.expected) << c.utf8;
}

}  // namespace
}  // namespace kavor::fmt

namespace kavor::fmt {
namespace {

// The fixed-point digits must be those of C's printf for every single-precision value,
// ties included; compared here with printf itself over many values and decimals.
TEST(FormatF, DigitsAgreeWithPrintfForSingleValues) {
  std::uint32_t state = 12345u;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return state;
  };
  std::vector<float> values = {0.125f, 0.375f, 2.5f, 3.5f, 0.0005f, 1.0e-7f, 16653.29f, 999.9995f,
                               8.0e6f, 1.0e12f, 4.2e15f, 3.0e20f, 0.0f, -0.0f};
  for (int k = 0; k < 20000; ++k) {
    std::uint32_t bits = next();
    bits = (bits & 0x807FFFFFu) | ((100u + next() % 80u) << 23);  // exponents 2^-27 .. 2^52
    float v;
    std::memcpy(&v, &bits, sizeof v);
    values.push_back(v);
  }
  // The code made for a layout's fields, with their width and decimals as constants.
  const Format* const compiled[] = {&"F8.0"_fmt, &"F8.1"_fmt, &"F8.2"_fmt, &"F8.3"_fmt, &"F8.4"_fmt,
                                    &"F8.5"_fmt, &"F8.6"_fmt, &"F8.7"_fmt, &"F8.8"_fmt, &"F8.9"_fmt};
  for (float v : values) {
    for (int d : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}) {
      char reference[512];
      std::snprintf(reference, sizeof reference, "%.*f", d, std::fabs(static_cast<double>(v)));
      std::string expected = reference;
      if (d == 0) expected += '.';
      if (std::signbit(v)) expected = "-" + expected;
      if (expected.size() > 40) continue;
      const std::string got = formatF(v, 40, d);
      ASSERT_EQ(got.substr(got.find_first_not_of(' ')), expected) << v << " d=" << d;
      // The writers' own path through a format gives the same field.
      const std::string format = "F40." + std::to_string(d);
      ASSERT_EQ(render(format, {v})[0], got) << v << " d=" << d;
      ASSERT_EQ(render("F8." + std::to_string(d), {v})[0], formatF(v, 8, d)) << v << " d=" << d;
      ASSERT_EQ(render("F4." + std::to_string(d), {v})[0], formatF(v, 4, d)) << v << " d=" << d;  // most overflow
      const Value value(v);
      std::string line;
      renderLines(line, *compiled[d], &value, 1);
      ASSERT_EQ(line, formatF(v, 8, d) + "\n") << v << " d=" << d;
    }
  }
}

// A format's integer fields count the digits of their value without dividing: every
// width at and around each power of ten (and of 2^32, where the digits of a field change
// to 64-bit arithmetic) must agree with the plain conversion.
TEST(Render, IntegerFieldsAgreeWithFormatIAtEveryDigitCount) {
  std::vector<long long> values = {0, 1, -1, 4294967295LL, 4294967296LL, -4294967296LL,
                                   std::numeric_limits<long long>::max(), std::numeric_limits<long long>::min()};
  long long ten = 1;  // 10^0 .. 10^18, the powers of ten a long long holds
  for (int k = 0; k <= 18; ++k) {
    if (k > 0) ten *= 10;
    for (long long v : {ten - 1, ten, ten + 1}) values.insert(values.end(), {v, -v});
  }
  for (long long v : values) {
    for (int w = 1; w <= 21; ++w) {
      ASSERT_EQ(render("I" + std::to_string(w), {v})[0], formatI(v, w)) << v << " in I" << w;
    }
  }
}

}  // namespace
}  // namespace kavor::fmt
