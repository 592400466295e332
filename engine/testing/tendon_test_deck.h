// Decks filled by hand for the tests of the tendon layout, friction, hyperstatic and
// required-force steps: equal spans of one slab section 8 m wide with its centroid at
// mid-depth, every section cast in stage 1 of a one-stage deck.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "engine/store/store.h"

namespace kavor::tendontest {

constexpr float kWidth = 8.0f;
constexpr float kEmod = 3.5e6f;

inline void slabDeck(Store& st, int spans, float span, int sections, float depth) {
  st.OPCION = 2;
  st.CLASE = 2;
  st.NVANOS = spans;
  st.NSCON = sections;
  st.NETAPAS = 1;
  st.IETAPA = 1;
  st.EMOD = kEmod;
  const float area = kWidth * depth;
  const float inertia = kWidth * depth * depth * depth / 12.0f;
  float x = 0.0f;
  for (int j = 1; j <= spans; ++j) {
    st.LUZ(j) = span;
    st.XORIG(j) = x;
    x = x + span;
    st.XFINV(j) = x;
    st.NSECC(j) = sections;
    st.ETVANO(j) = 1;
    for (int s = 1; s <= sections; ++s) {
      st.ASC(j, s) = area;
      st.ISC(j, s) = inertia;
      st.EISC(j, s) = kEmod * inertia;
      st.VSUPSC(j, s) = depth / 2.0f;
      st.VINFSC(j, s) = -depth / 2.0f;
      st.RGSC(j, s) = std::sqrt(inertia / area);
      st.ETSEC(j, s) = 1;
    }
  }
}

// The lines of a text, without their line ends.
inline std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::string::size_type start = 0;
  while (start < text.size()) {
    const auto end = text.find('\n', start);
    if (end == std::string::npos) {
      out.push_back(text.substr(start));
      break;
    }
    out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

inline std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace kavor::tendontest
