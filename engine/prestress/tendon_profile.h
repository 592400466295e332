// The layout of one tendon group in one span: up to four parabolic arcs through the
// start, the two inflection points, the low point and the end, each with a horizontal
// tangent at its vertex. Gives the tendon level (from the top fibre, upward positive)
// and its slope at a local abscissa.
#pragma once

namespace kavor {

// The eight values of a layout record, abscissae local to the span.
struct SpanLayout {
  float XINIC, EXORIG, XINF1, EXMIN, XMIN, XINF2, EXFIN, XFIN;
  bool operator==(const SpanLayout&) const = default;
};

// Why the arcs of a layout cannot be formed (an arc exists but its low point coincides
// with the tendon's start or end, so its curvature would divide by zero); nullptr when
// they can.
const char* degenerateLayout(const SpanLayout& layout);

class TendonProfile {
 public:
  // `spanLength` closes the last arc: it is tried up to the end of the span.
  TendonProfile(const SpanLayout& layout, float spanLength);

  // Level and slope at x. The arcs are tried in order on their closed intervals and
  // the last one that contains x wins, so a shared end point takes the later arc.
  // False when no arc contains x.
  bool at(float x, float& level, float& slope) const;

 private:
  struct Arc {
    bool exists = false;
    float from = 0, to = 0;  // abscissae of the interval, local to the span
    float a = 0, b = 0, c = 0;  // a·u² + b·u + c with u measured from XINIC
    float vertex = 0;           // u of the horizontal tangent
  };
  Arc arcs_[4];
  float xinic_;
};

}  // namespace kavor
