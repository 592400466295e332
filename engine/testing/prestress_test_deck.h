// A small prestressed deck filled by hand for the tests of the loss, stress and
// result steps: equal spans of one rectangular slab section, every section cast in
// stage 1, and tendon groups laid straight at a constant eccentricity with no
// friction unless a test changes it.
#pragma once

#include <string>
#include <vector>

#include "engine/testing/run_fixture.h"

namespace kavor::testing {

// Slab 8 m wide and 0.8 m deep: A = 6.4 m2, I = 8·0.8³/12 m4, centroid at mid-depth.
constexpr float kArea = 6.4f;
constexpr float kInertia = 0.34133333f;
constexpr float kTop = 0.4f;
constexpr float kBottom = -0.4f;
constexpr float kTendon = 0.00014f;  // m2, one tendon of 1.4 cm2

inline void setUpDeck(Store& st, int spans, int sections, float span, int stages = 1) {
  st.OPCION = 3;
  st.CLASE = 2;
  st.NVANOS = spans;
  st.NSCON = sections;
  st.NETAPAS = stages;
  st.IETAPA = 1;
  st.NHIP = 3;
  st.EMOD = 3.5e6f;
  st.FCK = 4000.0f;
  st.FCT = 300.0f;
  st.FPMAX = 190000.0f;
  st.FTESADO = 0.75f;
  st.ATENDON = kTendon;
  for (int j = 1; j <= spans; ++j) {
    st.LUZ(j) = span;
    st.NSECC(j) = sections;
    st.ETVANO(j) = 1;
    for (int s = 1; s <= sections; ++s) {
      st.ASC(j, s) = kArea;
      st.ISC(j, s) = kInertia;
      st.VSUPSC(j, s) = kTop;
      st.VINFSC(j, s) = kBottom;
      st.ETSEC(j, s) = 1;
    }
  }
}

// Lists global group g as the next group of the current stage, over spans j1..j2,
// straight at eccentricity e with force ratio 1, and with `tendons` tendons carrying
// the anchorage force `force` (0 tendons: a group that was never given any).
inline void addGroup(Store& st, int g, int j1, int j2, float force, int tendons, float e) {
  st.NGRUP = st.NGRUP + 1;
  st.LGRUP(st.IETAPA, st.NGRUP) = g;
  st.VANOINI(g) = j1;
  st.VANOFIN(g) = j2;
  st.ISECINI(g) = 1;
  st.ISECFIN(g) = st.NSECC(j2);
  st.PANC(g) = force;
  st.NTEND(g) = tendons;
  st.ATEND(g) = static_cast<float>(tendons) * st.ATENDON;
  for (int j = j1; j <= j2; ++j) {
    st.XINIC(j, g) = 0.0f;
    st.XFIN(j, g) = st.LUZ(j);
    for (int s = 1; s <= st.NSECC(j); ++s) {
      st.EXCEN(j, s, g) = e;
      st.FPRET(j, s, g) = 1.0f;
    }
  }
}

// The lines of a text, without their line ends.
inline std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::string::size_type start = 0;
  while (start < text.size()) {
    const auto end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace kavor::testing
