#include "sequencer/sections/section.h"

#include <gtest/gtest.h>

namespace {

using Secciones::CalcularSeccion;
using Secciones::Dimensions;

struct Expected {
  double bb, A, vsup, vinf, I;
};

void expectSection(const Secciones::SectionResult& r, const Expected& e) {
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_NEAR(r.section.bb, e.bb, 5e-7);
  EXPECT_NEAR(r.section.A, e.A, 5e-7);
  EXPECT_NEAR(r.section.vsup, e.vsup, 5e-7);
  EXPECT_NEAR(r.section.vinf, e.vinf, 5e-7);
  EXPECT_NEAR(r.section.I, e.I, 5e-7);
}

TEST(CalcularSeccion, DefaultSectionAndItsFieldTexts) {
  const auto r = CalcularSeccion(Dimensions{}, 1.2f);
  expectSection(r, {5.207277, 8.513093, 0.498487, 0.701513, 1.088654});
  EXPECT_EQ(r.texts.bb, "5,207");
  EXPECT_EQ(r.texts.A, "8,513093");
  EXPECT_EQ(r.texts.vsup, "0,498");
  EXPECT_EQ(r.texts.vinf, "0,702");
  EXPECT_EQ(r.texts.I, "1,088654");
  EXPECT_NEAR(Secciones::webSlope(), 2.1445069, 5e-8);
}

TEST(CalcularSeccion, DeeperSection) {
  expectSection(CalcularSeccion(Dimensions{}, 1.5f),
                {4.927492, 10.033308, 0.627297, 0.872703, 2.032279});
}

// B = 10, Bv = 2, hh = 0.3, H = 1: soffit drop 0.1, web height hw = 0.6, hw/t =
// 0.2797846, bb = 10 - 2·(2 + 0.2797846) = 5.4404308. By hand, split otherwise than the
// program does: the full rectangle 10 × 0.4 (area 4, centroid 0.2, own I 0.0533333),
// less the two voids under the cantilevers (triangles 2 × 0.1, total area 0.2, centroid
// (0.3 + 0.4 + 0.4)/3 = 0.3666667, own I 2·2·0.1³/36 = 0.0001111), plus the web
// trapezoid of height 0.6 from width 6 to 5.4404308 (area 3.4321292, centroid 0.4 +
// 0.6·(6 + 2·5.4404308)/(3·11.4404308) = 0.6951088, own I 0.6³·(6² + 4·6·5.4404308 +
// 5.4404308²)/(36·11.4404308) = 0.1028818).
// A = 4 - 0.2 + 3.4321292 = 7.2321292; vsup = (0.8 - 0.0733333 + 2.3857034)/A =
// 0.4303532; I = Σ (own I + a·(d - vsup)²), the voids counted negative, = 0.6081202.
TEST(CalcularSeccion, OtherSectionCheckedByHand) {
  const Dimensions d{10.0f, 5.0f, 2.0f, 0.3f};
  expectSection(CalcularSeccion(d, 1.0f), {5.440431, 7.232129, 0.430353, 0.569647, 0.608120});
}

TEST(CalcularSeccion, BcortHasNoInfluenceAndTheDistancesAddUpToTheDepth) {
  const auto a = CalcularSeccion(Dimensions{12.0f, 8.0f, 3.0f, 0.2f}, 1.35f);
  const auto b = CalcularSeccion(Dimensions{12.0f, 0.5f, 3.0f, 0.2f}, 1.35f);
  ASSERT_TRUE(a.ok && b.ok);
  EXPECT_EQ(a.section.A, b.section.A);
  EXPECT_EQ(a.section.I, b.section.I);
  EXPECT_EQ(a.section.vsup, b.section.vsup);
  EXPECT_EQ(a.section.bb, b.section.bb);
  EXPECT_EQ(a.section.vsup + a.section.vinf, static_cast<double>(1.35f));
}

TEST(CalcularSeccion, ShapesThatDoNotExistAreReported) {
  // Depth not below the cantilever roots (hh + 0.05·Bv = 0.35).
  EXPECT_FALSE(CalcularSeccion(Dimensions{}, 0.35f).ok);
  EXPECT_FALSE(CalcularSeccion(Dimensions{}, 0.1f).ok);
  // The web's sides meet above the soffit: B - 2·(Bv + hw/t) < 0.
  const auto r = CalcularSeccion(Dimensions{6.5f, 5.0f, 3.0f, 0.2f}, 1.5f);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.empty());
}

}  // namespace
