// Parabolic arcs of a tendon layout. Arcs 1 and 2 meet at the first inflection point
// with the same level and slope, as do arcs 3 and 4 at the second; arcs 2 and 3 share
// the low point with a horizontal tangent.
#include "engine/prestress/tendon_profile.h"

namespace kavor {
namespace {

bool arc12Exist(float ua, float um) { return ua != 0.0f || um != ua; }
bool arc34Exist(float ub, float um, float uf) { return ub != um || ub != uf; }

}  // namespace

const char* degenerateLayout(const SpanLayout& l) {
  const float ua = l.XINF1 - l.XINIC, um = l.XMIN - l.XINIC;
  const float ub = l.XINF2 - l.XINIC, uf = l.XFIN - l.XINIC;
  if (arc12Exist(ua, um) && um == 0.0f)
    return "el punto bajo XMIN coincide con el inicio XINIC y entre ambos hay un arco";
  if (arc34Exist(ub, um, uf) && uf == um)
    return "el punto bajo XMIN coincide con el final XFIN y entre ambos hay un arco";
  return nullptr;
}

TendonProfile::TendonProfile(const SpanLayout& l, float spanLength) : xinic_(l.XINIC) {
  const float ua = l.XINF1 - l.XINIC, um = l.XMIN - l.XINIC;
  const float ub = l.XINF2 - l.XINIC, uf = l.XFIN - l.XINIC;
  const float e0 = l.EXORIG, em = l.EXMIN, ef = l.EXFIN;

  // Coefficients of a·u² + b·u + c for an arc of curvature a whose vertex, at u_v,
  // lies at the given level. c is a times the square of u_v: squaring first keeps the
  // single-precision rounding of the layout's own formula.
  auto setArc = [](Arc& arc, float from, float to, float a, float vertex, float vertexLevel) {
    arc.exists = true;
    arc.from = from;
    arc.to = to;
    arc.a = a;
    arc.vertex = vertex;
    arc.b = -2.0f * a * vertex;
    const float vertexSquared = vertex * vertex;
    arc.c = a * vertexSquared + vertexLevel;
  };

  if (ua != 0.0f) {
    const float a1 = (em - e0) / (um * ua);
    setArc(arcs_[0], l.XINIC, l.XINF1, a1, 0.0f, e0);
  }
  if (um != ua) {
    const float a2 = (em - e0) / (um * (ua - um));
    setArc(arcs_[1], l.XINF1, l.XMIN, a2, um, em);
  }
  if (ub != um) {
    const float a3 = (ef - em) / ((uf - um) * (ub - um));
    setArc(arcs_[2], l.XMIN, l.XINF2, a3, um, em);
  }
  if (ub != uf) {
    const float a4 = (ef - em) / ((uf - um) * (ub - uf));
    setArc(arcs_[3], l.XINF2, spanLength, a4, uf, ef);
  }
}

bool TendonProfile::at(float x, float& level, float& slope) const {
  bool found = false;
  const float u = x - xinic_;
  for (const Arc& arc : arcs_) {
    if (!arc.exists || x < arc.from || x > arc.to) continue;
    level = u * arc.b + u * arc.a * u + arc.c;
    slope = 2.0f * arc.a * (u - arc.vertex);
    found = true;
  }
  return found;
}

}  // namespace kavor
