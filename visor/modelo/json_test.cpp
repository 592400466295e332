// The model as JSON: well-formed (held to the strict check of json_check.h),
// the keys every consumer relies on present in every case, and every number written
// with the digits of the file it comes from.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "visor/modelo/json.h"
#include "visor/modelo/json_check.h"
#include "visor/modelo/reader.h"
#include "visor/modelo/test_runs.h"
#include "visor/modelo/text_fields.h"

namespace kavor::modelo {
namespace {

using testing::ScratchFolder;

std::string jsonOf(const Model& m) {
  std::ostringstream out;
  writeJson(m, out);
  return out.str();
}

TEST(Json, NumberTextsForJson) {
  const std::pair<const char*, const char*> cases[] = {
      {"140.", "140"},       {"3500000.", "3500000"}, {"-0.00", "-0.00"},   {".5", "0.5"},     {"-.25", "-0.25"},
      {"0.123E+02", "0.123E+02"}, {"1.D5", "1E5"},  {"+2.50", "2.50"},     {"007", "7"},      {"-1324.49", "-1324.49"}};
  for (const auto& [text, json] : cases) {
    bool bad = false;
    const Number n = parseNumber(text, &bad);
    ASSERT_FALSE(bad) << text;
    EXPECT_EQ(jsonNumberText(n), json) << text;
    EXPECT_EQ(checkJson(jsonNumberText(n)), "") << text;
  }
  EXPECT_EQ(jsonNumberText(parseNumber("********")), "null");
  EXPECT_EQ(jsonNumberText(Number{}), "null");
}

TEST(Json, EveryExampleWellFormedWithTheFileDigits) {
  for (const std::string& example : testing::exampleNames()) {
    ScratchFolder dir(example);
    testing::runExample(example, dir.path());
    const Model m = readRunFolder(dir.path().string());
    const std::string json = jsonOf(m);
    ASSERT_EQ(checkJson(json), "") << example;
    for (const char* key : {"\"titulo\":", "\"etapas\":[", "\"momentac\":["})
      EXPECT_NE(json.find(key), std::string::npos) << example << " " << key;
    EXPECT_EQ(json.rfind("{\"titulo\":\"", 0), 0u);
    // One entry per stage slot, numbered in run order, the final one NETAPAS+1.
    for (const Stage& s : m.stages)
      EXPECT_NE(json.find("{\"etapa\":" + std::to_string(s.number) + ",\"final\":" + (s.final ? "true" : "false")),
                std::string::npos);
    // Every MOMENTAC.TXT row with the file's own digits.
    if (m.tables.momentacState.present) {
      const std::string table = testing::readAll(m.tables.momentacState.path);
      const auto lines = splitLines(table);
      size_t rows = 0;
      for (std::string_view l : lines) {
        const auto w = words(l);
        if (w.size() != 9 || w[0] == "Vano") continue;
        ++rows;
        const std::string expected = "{\"vano\":" + std::string(w[0]) + ",\"seccion\":" + std::string(w[1]) +
                                     ",\"PP\":" + std::string(w[2]) + ",\"CM\":" + std::string(w[3]) + ",\"T\":" +
                                     std::string(w[4]) + ",\"SC+\":" + std::string(w[5]) + ",\"SC-\":" +
                                     std::string(w[6]) + ",\"Carro+\":" + std::string(w[7]) + ",\"Carro-\":" +
                                     std::string(w[8]) + "}";
        EXPECT_NE(json.find(expected), std::string::npos) << example << ": " << expected;
      }
      EXPECT_EQ(rows, m.tables.momentac.rows.size());
    } else {
      EXPECT_NE(json.find("\"momentac\":[]"), std::string::npos);
    }
  }
}

// Section 3 is not one of the printed sections 1, 6, 11, so its fibre stays null; section 11 is,
// and its 380.07 passes the long-term limit of 350.00.
TEST(Json, ExceedanceEntries) {
  ScratchFolder dir("demo");
  testing::runExample("ps-three-stage-opt3", dir.path());
  const std::string json = jsonOf(readRunFolder(dir.path().string()));
  // The first point of stage 1 lies below fct: short term, either fibre.
  EXPECT_NE(json.find("{\"hipotesis\":1,\"vano\":1,\"seccion\":3,\"tipo\":\"traccion\",\"tension\":65.22,"
                      "\"fibra\":null,\"plazo\":\"corto\",\"limite\":0}"),
            std::string::npos);
  // Section 11 is printed: its bottom fibre at long term repeats the listed 380.07.
  EXPECT_NE(json.find("\"seccion\":11,\"tipo\":\"traccion\",\"tension\":380.07,\"fibra\":\"inferior\","
                      "\"plazo\":\"largo\",\"limite\":350.00}"),
            std::string::npos);
}

// With SECCIONES.TXT beside the report, every line goes out with the engine's values:
// each text read back as a float is the file's value; without it, null.
TEST(Json, EverySectionWhenTheFileIsThere) {
  ScratchFolder dir("secciones");
  testing::runExample("ps-two-span", dir.path());
  EXPECT_NE(jsonOf(readRunFolder(dir.path().string())).find("\"secciones\":null"), std::string::npos);
  const std::string cmd = "cd '" + dir.path().string() + "' && '" KAVOR2_PATH "' --completo >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const Model m = readRunFolder(dir.path().string());
  ASSERT_TRUE(m.sections.present);
  const std::string json = jsonOf(m);
  ASSERT_EQ(checkJson(json), "");
  const auto at = json.find("\"secciones\":{");
  ASSERT_NE(at, std::string::npos);
  EXPECT_NE(json.find("\"columnas\":[\"ETAPA\",\"VANO\",\"SECCION\",\"X\",\"XL\",", at), std::string::npos);
  // The line of stage 1, span 1, section 8: its values one by one.
  const SectionResults& r = m.sections;
  size_t line = 0;
  while (!(r.lines[line].stage == 1 && r.lines[line].span == 1 && r.lines[line].section == 8)) ++line;
  const auto start = json.find("[1,1,8,", at);
  ASSERT_NE(start, std::string::npos);
  const auto end = json.find(']', start);
  std::istringstream values(json.substr(start + 1, end - start - 1));
  std::string item;
  for (size_t c = 0; std::getline(values, item, ','); ++c) {
    ASSERT_LT(c, r.columns.size());
    const float v = r.at(line, static_cast<int>(c));
    if (std::isnan(v)) {
      EXPECT_EQ(item, "null") << r.columns[c];
    } else {
      EXPECT_EQ(std::stof(item), v) << r.columns[c];
    }
  }
}

TEST(Json, NoReportStillHasItsKeys) {
  Model m;
  readReport("no es un informe\n", "kavor.res", m);
  const std::string json = jsonOf(m);
  ASSERT_EQ(checkJson(json), "");
  EXPECT_EQ(json.rfind("{\"titulo\":\"\",\"etapas\":[],\"momentac\":[],", 0), 0u) << json;
  EXPECT_NE(json.find("\"informe_leido\":false"), std::string::npos);
}

// Words that denote no finite value, and bytes that are not UTF-8, in the tables and
// the names: never bare in the output. A word is null and its text stays in a message
// naming file and line; a table's byte is read as Windows-1252, as the engine writes
// it; a name's byte that is no UTF-8 becomes U+FFFD.
TEST(Json, NonFiniteWordsAndForeignBytesNeverBare) {
  struct Case {
    const char* line;      // a GEOM.TXT data line
    const char* word;      // the field the output must not hold bare
    const char* quoted;    // what the message quotes, UTF-8
  };
  const Case cases[] = {{"1 1 inf 0.5 0.4 0.4", "inf", "«inf»"},
                        {"1 1 -inf 0.5 0.4 0.4", "-inf", "«-inf»"},
                        {"1 1 Infinity 0.5 0.4 0.4", "Infinity", "«Infinity»"},
                        {"1 1 nan 0.5 0.4 0.4", "nan", "«nan»"},
                        {"1 1 -NAN 0.5 0.4 0.4", "-NAN", "«-NAN»"},
                        {"1 1 1e999 0.5 0.4 0.4", "1e999", "«1e999»"},
                        {"1 1 2.5\xe9 0.5 0.4 0.4", "", "«2.5\xc3\xa9»"}};
  for (const Case& c : cases) {
    Model m;
    m.folder = "/calc/tablero-\xf1";  // a Latin-1 name on disk
    readGeom(std::string("VANO, SECCION, AREA, INERCIA, VSUP, VINF\n") + c.line + "\n", "GEOM.TXT", m);
    const std::string json = jsonOf(m);
    EXPECT_EQ(checkJson(json), "") << c.line << "\n" << json;
    if (*c.word) {
      EXPECT_EQ(json.find(std::string(":") + c.word), std::string::npos) << c.line;
    }
    EXPECT_NE(json.find("\"area\":null"), std::string::npos) << c.line;
    EXPECT_NE(json.find("\"carpeta\":\"/calc/tablero-\xef\xbf\xbd\""), std::string::npos) << json;
    ASSERT_FALSE(m.messages.empty()) << c.line;
    EXPECT_EQ(m.messages[0].line, 2) << c.line;
    EXPECT_NE(m.messages[0].text.find(c.quoted), std::string::npos) << c.line << ": " << m.messages[0].text;
  }
  // A limit worked out from a strength that overflows single precision.
  Model m;
  m.deck.materials.present = true;
  m.deck.materials.FCK = parseNumber("1E39");
  m.deck.materials.FCT = parseNumber("350.");
  Stage s;
  s.limits = {true, 0, 350, -std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  m.stages.push_back(s);
  const std::string json = jsonOf(m);
  EXPECT_EQ(checkJson(json), "");
  EXPECT_NE(json.find("\"compresion_corto\":null"), std::string::npos) << json;
}

TEST(Json, StrictCheck) {
  const std::pair<const char*, bool> cases[] = {
      {"{\"a\":[1,-0.5,2E+3,true,false,null,\"\\u00e9\\ud83d\\ude00\"]}", true},
      {"\"\xc3\xa9\"", true},
      {"[inf]", false},
      {"[-inf]", false},
      {"[Infinity]", false},
      {"[nan]", false},
      {"[NaN]", false},
      {"[1.]", false},
      {"[.5]", false},
      {"[01]", false},
      {"[1e]", false},
      {"\"\xe9\"", false},          // Windows-1252, not UTF-8
      {"\"\xc0\xaf\"", false},      // overlong
      {"\"\xed\xa0\x80\"", false},  // surrogate in UTF-8
      {"\"\\ud83d\"", false},       // lone high surrogate
      {"\"\\ude00\"", false},       // lone low surrogate
      {"\"\\x41\"", false},
      {"\"a\tb\"", false},
      {"{\"a\":1,}", false},
      {"[1] [2]", false},
      {"", false}};
  for (const auto& [text, valid] : cases) EXPECT_EQ(checkJson(text).empty(), valid) << text;
}

}  // namespace
}  // namespace kavor::modelo
