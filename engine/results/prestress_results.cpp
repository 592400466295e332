// Results of a prestressed deck at the end of a stage slot: service efforts by
// hypothesis, adopted prestress with PERDIDAS.TXT, efforts with hyperstatics,
// reactions, stresses and their checks with FALLO.TXT.
#include "engine/results/prestress_results.h"

#include <vector>

#include "engine/store/group_coverage.h"
#include "engine/format/report_rows.h"
#include "engine/format/span_rows.h"

namespace kavor {
namespace {

// Pieces shared by several layouts, as literals, so that each layout is one literal
// parsed once ("..."_fmt).
#define KAVOR_HYPOTHESIS_LINES                                                   \
  R"f("HIPOTESIS 1 = PESO PROPIO" / "HIPOTESIS 2 = 1 + CARGAS MUERTAS" / )f"     \
  R"f("HIPOTESIS 3 = 2 + SOBRECARGA + CARRO" / "HIPOTESIS 4 = 2 + TEMPERATURA" / )f" \
  R"f("HIPOTESIS 5 = 3 + TEMPERATURA (determinante)" / )f"                        \
  R"f("HIPOTESIS 6 = 3 + TEMPERATURA (no determinante)")f"
#define KAVOR_COLUMN_NUMBERS R"(8X "1" 7X "2" 7X "3" 7X "4" 7X "5" 7X "6" 7X "7" 7X "8" 7X "9" 6X "10" 6X "11")"

// The leading values of a row (label, hypothesis) followed by the value of every fifth
// section, as everyFifthSection takes them, put straight into the one row.
template <typename ValueAt>
ValueRow rowAfter(ValueRow values, int nsecc, ValueAt valueAt) {
  for (int s = 1; s <= nsecc; s += 5) values.push_back(valueAt(s));
  return values;
}

void effortsWithHyperstatics(Run& run, int H) {
  const Store& st = run.st;
  run.res.write(R"(/ / "====================================================" / )"
                R"("ESFUERZOS EN SERVICIO INCLUYENDO  HIPERESTATICOS  DE" / )"
                R"("PRETENSADO EN LAS HIPOTESIS DE COMBINACION DEFINIDAS" / )"
                R"("====================================================" / )" KAVOR_HYPOTHESIS_LINES " /"_fmt);
  for (int j = 1; j <= st.NVANOS; ++j) {
    run.res.write(R"("VANO " I2 )" KAVOR_COLUMN_NUMBERS R"( / "=======")"_fmt, {j});
    for (int h = 1; h <= H; ++h) {
      // The label, blank included, is a text value of the row.
      auto row = [&](const char* label, const auto& effort,
                     const RealT2<MAXVANOS, MAXSECC>& hyperstatic, bool last) {
        const ValueRow values = rowAfter({h, label}, st.NSECC(j), [&](int s) {
          return effort(j, s, h) + hyperstatic(j, s);
        });
        run.res.write(last ? R"("H" I2 1X A 11(F8.2) /)"_fmt : R"("H" I2 1X A 11(F8.2))"_fmt, values);
      };
      row("M.MX. ", st.MSMAX, st.MHT0, false);
      row("M.MN. ", st.MSMIN, st.MHT0, false);
      row("Q.MX. ", st.VSMAX, st.VHT0, false);
      row("Q.MN. ", st.VSMIN, st.VHT0, true);
    }
  }
}

void reactions(Run& run, int H) {
  Store& st = run.st;
  // Under option 4 the groups of every stage stay in the deck, so their reactions
  // add up over the stages; otherwise a stage holds its own groups only.
  for (int m = 1; m <= st.NVANOS + 1; ++m) {
    if (st.OPCION != 4) st.RHP(m) = 0.0f;
    for (int k = 1; k <= st.NGRUP; ++k) {
      const int g = st.LGRUP(st.IETAPA, k);
      if (!groupHasTendons(st, g)) continue;
      st.RHP(m) = st.RHP(m) + st.RHU0(m, g) * st.PANC(g);
    }
  }
  run.res.write(
      R"(/ / / / "REACCIONES EN LOS APOYOS" / "************************" / )"
      R"("HIPOTESIS" 3X "APOYO" 4X "REACCION CARGAS" 4X "RHIP. PRETENSADO" 5X "REACCION TOTAL" / )"
      R"("===========================================================================")"_fmt);
  for (int h = 1; h <= H; ++h)
    for (int m = 1; m <= st.NVANOS + 1; ++m)
      run.res.write("I5 5X I5 3(7X F13.6)"_fmt,
                    {h, m, st.RCOMB(m, h), st.RHP(m), st.RCOMB(m, h) + st.RHP(m)});
}

// HypothesisTable: the stresses at every section or at those shown.
template <typename HypothesisTable>
void stressBlock(Run& run, int h, const char* title, const HypothesisTable& topIns,
                 const HypothesisTable& bottomIns, const HypothesisTable& topDif,
                 const HypothesisTable& bottomDif) {
  const Store& st = run.st;
  run.res.write(R"(/ A / "************************************")"_fmt, {title});
  for (int j = 1; j <= st.NVANOS; ++j) {
    run.res.write(R"(/ "VANO" I3 )" KAVOR_COLUMN_NUMBERS R"( / 123("-"))"_fmt, {j});
    auto row = [&](const char* label, const HypothesisTable& stress) {
      const ValueRow values = rowAfter({label}, st.NSECC(j), [&](int s) { return stress(j, s, h); });
      run.res.write(R"(A 11(F8.2))"_fmt, values);
    };
    row("SIG SUP.INS. ", topIns);
    row("SIG INF.INS. ", bottomIns);
    row("SIG SUP.DIF. ", topDif);
    row("SIG INF.DIF. ", bottomDif);
  }
}

void stresses(Run& run, int H) {
  const Store& st = run.st;
  for (int h = 1; h <= H; ++h) {
    run.res.write(R"(/ / / / "===============================" / "TENSIONES A CORTO Y LARGO PLAZO" / )"
                  R"("HIPOTESIS DE CARGA NUMERO" I6 / "===============================")"_fmt,
                  {h});
    stressBlock(run, h, "TENSIONES DEBIDAS A MOMENTOS MAXIMOS", st.STSMAX, st.STIMAX, st.STSMAXD,
                st.STIMAXD);
    stressBlock(run, h, "TENSIONES DEBIDAS A MOMENTOS MINIMOS", st.STSMIN, st.STIMIN, st.STSMIND,
                st.STIMIND);
  }
}

// Lists every point where one of the four stresses under the largest service moment
// passes its limit (above it for tension, below it for compression) and appends the
// verdict to FALLO.TXT: 0 when none does, -1 otherwise. The limits are compared in
// double precision with the single-precision stresses.
void checkStresses(Run& run, int H, const char* kind, bool tension, double shortTerm,
                   double longTerm) {
  const Store& st = run.st;
  run.res.write(R"(/ / / / "SE HA SUPERADO LA TENSION MAXIMA DE" / A " EN LOS SIGUIENTES PUNTOS:" / /)"_fmt,
                {kind});
  bool exceeded = false;
  const double limits[4] = {shortTerm, shortTerm, longTerm, longTerm};
  auto check = [&](auto exceeds) {
    for (int h = 1; h <= H; ++h)
      for (int j = 1; j <= st.NVANOS; ++j) {
        const auto topShort = st.STSMAX.row(j, h), bottomShort = st.STIMAX.row(j, h);
        const auto topLong = st.STSMAXD.row(j, h), bottomLong = st.STIMAXD.row(j, h);
        for (int s = 1; s <= st.NSECC(j); ++s) {
          const float stress[4] = {topShort(s), bottomShort(s), topLong(s), bottomLong(s)};
          // Most points are within all four limits: one test of the four before the listing.
          if (!exceeds(static_cast<double>(stress[0]), limits[0]) &&
              !exceeds(static_cast<double>(stress[1]), limits[1]) &&
              !exceeds(static_cast<double>(stress[2]), limits[2]) &&
              !exceeds(static_cast<double>(stress[3]), limits[3]))
            continue;
          for (int i = 0; i < 4; ++i) {
            if (!exceeds(static_cast<double>(stress[i]), limits[i])) continue;
            run.res.write(R"("HIPOTESIS DE CARGA" I3 2X "VANO" I3 "SECCION" I3 "TENSION" F10.2)"_fmt,
                          {h, j, s, stress[i]});
            exceeded = true;
          }
        }
      }
  };
  if (tension) {
    check([](double value, double limit) { return value > limit; });
  } else {
    check([](double value, double limit) { return value < limit; });
  }
  if (!exceeded) run.res.write(R"("NINGUNO" /)"_fmt);
  if (run.fallo) run.fallo->freeForm({exceeded ? -1 : 0});
}

void stressChecks(Run& run, int H) {
  const StressLimits limits = stressLimits(run.st);
  checkStresses(run, H, "TRACCION", true, limits.tensionShort, limits.tensionLong);
  checkStresses(run, H, "COMPRESION", false, limits.compressionShort, limits.compressionLong);
}

}  // namespace

StressLimits stressLimits(const Store& st) {
  const bool construction = st.IETAPA <= st.NETAPAS;
  StressLimits limits;
  // Tension: none at transfer during construction, the tensile strength later on;
  // class 1 allows no tension at all in the final situation.
  if (construction) {
    limits.tensionShort = 0.0;
    limits.tensionLong = st.FCT;
  } else if (st.CLASE == 1) {
    limits.tensionShort = limits.tensionLong = 0.0;
  } else {
    limits.tensionShort = limits.tensionLong = st.FCT;
  }
  // Compression: 0.6 fck, reduced at transfer during construction by the ratio of
  // the strength of young concrete, 0.65/0.84, taken in single precision.
  const float youngConcrete = 0.77380955f;
  limits.compressionLong = -0.6 * static_cast<double>(st.FCK);
  limits.compressionShort = construction
                                ? -0.6 * static_cast<double>(youngConcrete) * static_cast<double>(st.FCK)
                                : limits.compressionLong;
  return limits;
}

void serviceEfforts(Run& run) {
  const Store& st = run.st;
  if (st.OPCION == 1) return;
  run.res.write(R"(/ / "==================================================" / )"
                R"("ESFUERZOS EN SERVICIO DEBIDO A ACCIONES EXTERIORES" / )"
                R"("EN LAS DIVERSAS HIPOTESIS DE COMBINACION DEFINIDAS" / )"
                R"("==================================================" / )" KAVOR_HYPOTHESIS_LINES " / /"_fmt);
  const int H = reportedHypotheses(st);
  for (int j = 1; j <= st.NVANOS; ++j) {
    run.res.write(R"(/ / "VANO NUMERO" I3 / "==============" / )"
                  R"("HIPOTESIS" 3X "MOM.MAX" 5X "MOM.MIN" 5X "CORT.MAX" 4X "CORT.MIN" / )"
                  R"("--------------------------------------------------------")"_fmt,
                  {j});
    for (int h = 1; h <= H; ++h)
      for (int s = 1; s <= st.NSECC(j); s += 5)
        run.res.write("I5 2X F12.2 F12.2 1X F12.2 F12.2"_fmt,
                      {h, st.MSMAX(j, s, h), st.MSMIN(j, s, h), st.VSMAX(j, s, h),
                       st.VSMIN(j, s, h)});
  }
}

void adoptedPrestress(Run& run) {
  Store& st = run.st;
  if (!runsPrestressResults(st)) return;
  const int t = st.IETAPA;

  // PERDIDAS.TXT starts afresh; it stays open until the next stage's required-force
  // step or the end of the run closes it.
  if (run.perdidas) {
    run.perdidas->close();
    run.perdidas.reset();
  }
  run.perdidas = run.folder.create("PERDIDAS.TXT");
  run.perdidas->write(
      R"("VANO SECCION          ABCISA       PANC              PINI         PINF")"_fmt);
  run.res.write(R"("1")"_fmt);

  const float tendonArea = st.ATENDON * 1000000.0f;  // mm2
  for (int k = 1; k <= st.NGRUP; ++k) {
    const int g = st.LGRUP(t, k);
    // A group without tendons has no steel stress to show rather than 0/0.
    const float initialStress =
        st.NTEND(g) > 0 ? st.PANC(g) * 1000.0f / (static_cast<float>(st.NTEND(g)) * tendonArea)
                        : 0.0f;
    const float elongationMm = st.ALARG(g) * 1000.0f;
    run.res.write(
        R"(/ / "GRUPO DE TENDONES NUMERO" I3 / "FUERZA EN ANCLAJES ADOPTADA" F12.3 / )"
        R"("SE REQUIEREN " I3 " TENDONES DE " F8.0 " mm2" / "TENSION INICIAL " F11.2 " Kp/mm2" / )"
        R"("ALARGAMIENTO DURANTE EL TESADO" F8.0 " mm." / / )"
        R"("VANO  SECCION   DIST.ORIGEN   F.PRET.INICIAL    F.PRET.FINAL  F.NEUTRAL." / )"
        R"("------------------------------------------------------------------------" /)"_fmt,
        {g, st.PANC(g), st.NTEND(g), tendonArea, initialStress, elongationMm});
    for (int j = firstGroupSpan(st, g); j <= lastGroupSpan(st, g); ++j)
      for (int s = 1; s <= st.NSECC(j); s += 5) {
        if (!groupCovers(st, g, j, s)) continue;
        run.res.write("I3 I8 1X F12.2 1X F12.2 1X F12.2 1X F12.2"_fmt,
                      {j, s, sectionAbscissa(st, j, s), st.PANC(g) * st.FPRET(j, s, g),
                       st.PFIN(j, s, g), st.PTES(j, s, g)});
      }
  }

  // The table of the sequencer holds the last group of the stage, or the group of an
  // earlier stage when this one lists none; forces in tenths of a tonne (kN).
  if (st.NGRUP > 0) st.GRUPOPERDIDAS = st.LGRUP(t, st.NGRUP);
  const int g = st.GRUPOPERDIDAS;
  if (g == 0) return;
  for (int j = firstGroupSpan(st, g); j <= lastGroupSpan(st, g); ++j)
    for (int s = 1; s <= st.NSECC(j); ++s) {
      if (!groupCovers(st, g, j, s)) continue;
      run.perdidas->write("I3 I8 3X F12.2 2X F12.2 6X F12.2 2X F12.2"_fmt,
                          {j, s, sectionAbscissa(st, j, s), 10.0f * st.PANC(g),
                           10.0f * st.PANC(g) * st.FPRET(j, s, g), 10.0f * st.PFIN(j, s, g)});
    }
}

void stressResults(Run& run) {
  const Store& st = run.st;
  if (!runsPrestressResults(st)) return;
  const int H = reportedHypotheses(st);
  effortsWithHyperstatics(run, H);
  reactions(run, H);
  stresses(run, H);
  stressChecks(run, H);
}

}  // namespace kavor

#undef KAVOR_HYPOTHESIS_LINES
#undef KAVOR_COLUMN_NUMBERS
