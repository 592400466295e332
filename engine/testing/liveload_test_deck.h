// Small decks for the live-load tests: spans of constant EI with one segment each, in
// the final situation of a deck cast in one stage, its one phase over the whole deck
// and the flexibility matrix built (not factorised), as the live loads receive them.
#pragma once

#include <vector>

#include <gtest/gtest.h>

#include "engine/analysis/continuity.h"
#include "engine/store/store.h"

namespace kavor::testdeck {

inline void finalSituation(Store& st, const std::vector<float>& spans, int nsecc, float EI,
                           float width = 1.0f) {
  st.NVANOS = static_cast<int>(spans.size());
  st.NSCON = nsecc;
  st.NETAPAS = 1;
  st.NTIPOS = 1;
  st.ANCHO(1) = width;
  float x = 0.0f;
  for (int i = 1; i <= st.NVANOS; ++i) {
    st.LUZ(i) = spans[i - 1];
    st.XORIG(i) = x;
    x = x + st.LUZ(i);
    st.XFINV(i) = x;
    st.NSECC(i) = nsecc;
    st.NTRAMOS(i) = 1;
    st.ITIPO(i, 1) = 1;
    st.XTRAMO(i, 1) = st.LUZ(i);
    st.ETVANO(i) = 1;
    for (int s = 1; s <= nsecc; ++s) {
      st.EISC(i, s) = EI;
      st.ETSEC(i, s) = 1;
    }
  }
  st.IETAPA = st.NETAPAS + 1;
  st.IFASE = 1;
  st.NFASES(st.IETAPA) = 1;
  st.XIFASE(st.IETAPA, 1) = 0.0f;
  st.XFFASE(st.IETAPA, 1) = st.XFINV(st.NVANOS);
  if (st.NVANOS > 1) buildFlexibility(st, st.IETAPA);
}

// Single-precision results against closed forms: a relative tolerance of the scale of
// the quantity.
inline void expectNear(float actual, double expected, double scale) {
  EXPECT_NEAR(actual, expected, 2e-5 * scale);
}

}  // namespace kavor::testdeck
