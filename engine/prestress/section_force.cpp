// Required force at one section. Stresses are positive in tension; a moment M gives
// -M·v/I at a fibre at signed distance v from the centroid, and a force P at
// eccentricity e acts as the moment P·e.
#include "engine/prestress/section_force.h"

#include <cmath>

namespace kavor {

SectionForce requiredForceAt(const Store& st, int j, int s, int h, float tensileLimit) {
  const float e = st.EXCEN(j, s, 1), mh = st.MHU0(j, s, 1);
  const float r2 = st.RGSC(j, s) * st.RGSC(j, s);
  const float A = st.ASC(j, s), I = st.ISC(j, s);
  const float vs = st.VSUPSC(j, s), vi = st.VINFSC(j, s);
  const float M = st.MCOMB(j, s, h), f = st.FPRET(j, s, 1);
  const float lever = mh + e;

  // The prestress is favourable where it compresses the bottom fibre.
  const float gamma = lever * vi > 0.0f ? st.GPFAV : st.GPDESF;
  const float top = -gamma * (tensileLimit * I + vs * M) / (lever * vs + r2);
  const float bottom = -gamma * (tensileLimit * I + vi * M) / (lever * vi + r2);

  SectionForce r;
  r.PMINIMA = top <= bottom ? top : bottom;
  r.Pmax = top <= bottom ? bottom : top;

  // Creep under the concrete stress at the tendon (permanent moment plus prestress)
  // and shrinkage change the steel stress; relaxation takes a share of the force.
  const float n = st.EP / st.EMOD;
  const float Mp = h == 1 ? st.MCOMB(j, s, 1) : st.MCOMB(j, s, 2);
  const float sigmaM = -e * Mp / I;
  const float sigmaP = -(e * e / I + 1.0f / A) * r.PMINIMA;
  const float dSigma = (sigmaP + sigmaM) * st.FLUENC * n + st.EP * st.RETRAC;
  const float Ap = r.PMINIMA / (st.FTESADO * f * st.FPMAX + dSigma);
  r.PINST = (r.PMINIMA - Ap * dSigma) / (1.0f - st.RELAJ);
  r.PANCL = r.PINST / f;
  r.PERDDIF = r.PMINIMA - r.PINST;
  return r;
}

}  // namespace kavor
