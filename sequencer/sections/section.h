// Properties of the solid slab deck offered by the sequencer: a slab of depth H with a
// cantilever on each side whose soffit slopes at 5 %, and a central body whose sides
// fall inward at 65°. From the dimensions typed in the window and a depth, the bottom
// width, area, second moment of area and centroid distances that the engine's
// section-type record, the force design and the ultimate check need.
#pragma once

#include <string>

namespace Secciones {

// Dimensions typed in the window (metres, single precision as read from the fields).
struct Dimensions {
  float B = 12.0f;     // width of the top fibre
  float Bcort = 8.0f;  // sixth value of the section-type record; not used by the geometry
  float Bv = 3.0f;     // length of each cantilever
  float hh = 0.2f;     // thickness of the top slab and of the cantilever tip
};

// Results, in double precision.
struct Section {
  double bb = 0;    // bottom width, m
  double A = 0;     // area, m2
  double I = 0;     // second moment of area about the horizontal centroidal axis, m4
  double vsup = 0;  // centroid to top fibre, m (positive)
  double vinf = 0;  // centroid to bottom fibre, m (positive), H - vsup
};

// The window's read-only result fields, with ',' as the decimal separator.
struct SectionTexts {
  std::string bb, A, vsup, vinf, I;
};

struct SectionResult {
  bool ok = false;
  std::string error;  // why the shape does not exist, when !ok
  Section section;
  SectionTexts texts;
};

// tan(65°), with the angle taken as 65π held in single precision, over 180.
double webSlope();

// The section of depth H. Dimensions for which the shape does not exist (no central
// body under the cantilever roots, a bottom width or an area that is not positive) are
// reported, not computed.
SectionResult CalcularSeccion(const Dimensions& dimensions, float H);

}  // namespace Secciones
