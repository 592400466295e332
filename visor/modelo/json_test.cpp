// The model as JSON: well-formed (checked by a small parser of the grammar here),
// the keys every consumer relies on present in every case, and every number written
// with the digits of the file it comes from.
#include <gtest/gtest.h>

#include <cmath>

#include <sstream>

#include "visor/modelo/json.h"
#include "visor/modelo/reader.h"
#include "visor/modelo/test_runs.h"
#include "visor/modelo/text_fields.h"

namespace kavor::modelo {
namespace {

using testing::ScratchFolder;

// A validating reader of JSON text: true when `s` is one JSON value and nothing more.
class JsonGrammar {
 public:
  explicit JsonGrammar(std::string_view s) : s_(s) {}
  bool whole() {
    ws();
    if (!value()) return false;
    ws();
    return i_ == s_.size();
  }

 private:
  std::string_view s_;
  size_t i_ = 0;
  void ws() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\t' || s_[i_] == '\r')) ++i_;
  }
  bool lit(std::string_view w) {
    if (s_.substr(i_, w.size()) != w) return false;
    i_ += w.size();
    return true;
  }
  bool digits() {
    const size_t b = i_;
    while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') ++i_;
    return i_ > b;
  }
  bool number() {
    if (i_ < s_.size() && s_[i_] == '-') ++i_;
    if (i_ < s_.size() && s_[i_] == '0') {
      ++i_;
    } else if (!digits()) {
      return false;
    }
    if (i_ < s_.size() && s_[i_] == '.') {
      ++i_;
      if (!digits()) return false;
    }
    if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
      ++i_;
      if (i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) ++i_;
      if (!digits()) return false;
    }
    return true;
  }
  bool string() {
    if (!lit("\"")) return false;
    while (i_ < s_.size() && s_[i_] != '"') {
      if (static_cast<unsigned char>(s_[i_]) < 0x20) return false;
      if (s_[i_] == '\\') ++i_;
      ++i_;
    }
    return lit("\"");
  }
  template <typename F>
  bool sequence(char open, char close, F item) {
    if (!lit(std::string_view(&open, 1))) return false;
    ws();
    if (lit(std::string_view(&close, 1))) return true;
    do {
      ws();
      if (!item()) return false;
      ws();
    } while (lit(","));
    return lit(std::string_view(&close, 1));
  }
  bool value() {
    if (i_ >= s_.size()) return false;
    switch (s_[i_]) {
      case '{':
        return sequence('{', '}', [&] {
          if (!string()) return false;
          ws();
          if (!lit(":")) return false;
          ws();
          return value();
        });
      case '[':
        return sequence('[', ']', [&] { return value(); });
      case '"':
        return string();
      case 't':
        return lit("true");
      case 'f':
        return lit("false");
      case 'n':
        return lit("null");
      default:
        return number();
    }
  }
};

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
    EXPECT_TRUE(JsonGrammar(jsonNumberText(n)).whole()) << text;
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
    ASSERT_TRUE(JsonGrammar(json).whole()) << example;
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
  ASSERT_TRUE(JsonGrammar(json).whole());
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
  ASSERT_TRUE(JsonGrammar(json).whole());
  EXPECT_EQ(json.rfind("{\"titulo\":\"\",\"etapas\":[],\"momentac\":[],", 0), 0u) << json;
  EXPECT_NE(json.find("\"informe_leido\":false"), std::string::npos);
}

}  // namespace
}  // namespace kavor::modelo
