// Records 1 to 13 of kavor.dat with their echo in the report.
//
// The records are read through the descriptions shared with the deck model (their
// names, fields and checks: every count and index is checked against the extents of
// the store before anything uses it, and the values that the analysis divides by must
// be positive), then copied into the store and echoed.
#include "engine/input/input_records.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/input/deck_records.h"

namespace kavor {
namespace {

// The copy takes exactly as many characters as TITULO holds, whatever the length of the string, so
// readTitleRecord must return at least that many. The echo passes the length explicitly, so TITULO
// needs no terminating null.
void readTitle(Run& run) {
  Store& st = run.st;
  const std::string title = readTitleRecord(run.dat);
  std::copy_n(title.begin(), sizeof st.TITULO, st.TITULO);
  run.res.write(R"("*************************************" / / A80 / / "*************************************" / /)"_fmt,
                {std::string_view(st.TITULO, sizeof st.TITULO)});
}

// Fills two copies of the same data: `g`, which the later record readers take their counts from,
// and the store, whose copies bound the loops that unpack what those readers return. The two must
// stay equal, or a loop would index past the end of a vector.
void readGeneralData(Run& run, GeneralData& g) {
  Store& st = run.st;
  readGeneralRecord(run.dat, g);
  st.OPCION = g.OPCION;
  st.CLASE = g.CLASE;
  st.TIPOPUENTE = g.TIPOPUENTE;
  st.NVANOS = g.NVANOS;
  st.NTIPOS = g.NTIPOS;
  st.NSCON = g.NSCON;
  st.NETAPAS = g.NETAPAS;

  // Class 0 selects the reinforced concrete heading, which has no place for the class and so takes
  // five values. Any other class is printed as the second of six, so each value list must match
  // its own format.
  if (st.CLASE == 0) {
    run.res.write(R"("OPCION DE CALCULO        " I5 / "PUENTE DE HORMIGON ARMADO" / "NUMERO DE VANOS          " I5 / "NUMERO DE SECCIONES TIPO " I5 / "NUM. SECCIONES DE CONTROL" I5 / "NUM. ETAPAS CONSTRUCTIVAS" I5 /)"_fmt,
                  {st.OPCION, st.NVANOS, st.NTIPOS, st.NSCON, st.NETAPAS});
  } else {
    run.res.write(R"("OPCION DE CALCULO        " I5 / "PRETENSADO EN CLASE      " I5 / "NUMERO DE VANOS          " I5 / "NUMERO DE SECCIONES TIPO " I5 / "NUM. SECCIONES DE CONTROL" I5 / "NUM. ETAPAS CONSTRUCTIVAS" I5 /)"_fmt,
                  {st.OPCION, st.CLASE, st.NVANOS, st.NTIPOS, st.NSCON, st.NETAPAS});
  }
  // Two separate tests: a type other than 1 or 2 prints no line and does not stop the reading.
  if (st.TIPOPUENTE == 1) run.res.write(R"("PUENTE DE CARRETERA" / /)"_fmt);
  if (st.TIPOPUENTE == 2) run.res.write(R"("PUENTE DE FERROCARRIL" / /)"_fmt);
}

// Unpacks the spans into the store, then echoes them from the store, so the report shows the
// values the engine will use. The span tables must already be laid out, and NVANOS and NSCON set.
void readSpansAndSegments(Run& run, const GeneralData& general) {
  Store& st = run.st;
  const int n = st.NVANOS;
  std::vector<SpanData> spans;
  readSpanRecords(run.dat, general,
                  spans);
  for (int i = 1; i <= n; ++i) {
    const SpanData& span = spans[static_cast<std::size_t>(i - 1)];
    st.LUZ(i) = span.LUZ;
    // Every span gets the same number of control sections, the single NSCON of the general data.
    st.NSECC(i) = st.NSCON;
    // Span lengths are chained into abscissae along the whole deck. Each origin is the previous
    // span's end, stored in the pass before, so the loop must run in ascending order. With lengths
    // 20 and 30, the origins are 0 and 20 and the ends 20 and 50.
    if (i == 1) {
      st.XORIG(1) = 0.0f;
    } else {
      st.XORIG(i) = st.XFINV(i - 1);
    }
    st.XFINV(i) = st.XORIG(i) + st.LUZ(i);
    st.NTRAMOS(i) = span.NTRAMOS;
    // A deck with a single section type needs no special case here: its span arrives as one
    // segment of type 1 ending at the span's length, and is copied like the others.
    for (int j = 1; j <= span.NTRAMOS; ++j) {
      st.ITIPO(i, j) = span.ITIPO[static_cast<std::size_t>(j - 1)];
      st.XTRAMO(i, j) = span.XTRAMO[static_cast<std::size_t>(j - 1)];
    }
  }

  run.res.write(R"("LUCES Y NUMERO DE TRAMOS DE LOS VANOS" / "-------------------------------------")"_fmt);
  for (int i = 1; i <= n; ++i) {
    run.res.write(R"("VANO" 1X I2 4X "LUZ" 1X F6.3 4X "NUM. DE TRAMOS DEL VANO" 1X I5)"_fmt,
                  {i, st.LUZ(i), st.NTRAMOS(i)});
  }
  run.res.write(R"(/ / "VANO  TRAMO   X-INICIAL    X-FINAL  TIPO SECCION" / "================================================")"_fmt);
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= st.NTRAMOS(i); ++j) {
      // Only segment ends are stored, so a start is the end of the segment before, or 0 for the
      // first. Ends of 8 and 20 print as 0 to 8 and 8 to 20. These are measured from the span's
      // own origin, not along the deck.
      const float start = j == 1 ? 0.0f : st.XTRAMO(i, j - 1);
      run.res.write("I2 I8 2(F10.3 2X) I6"_fmt, {i, j, start, st.XTRAMO(i, j), st.ITIPO(i, j)});
    }
    // The rule separates spans, so none follows the last one.
    if (i < n) run.res.line("------------------------------------------------");
  }
}

// Stages and their phases are copied to two-index tables. The phase limits are already global
// abscissae, so no span origin is added to them.
void readConstructionProcess(Run& run, const GeneralData& general) {
  Store& st = run.st;
  std::vector<StageData> stages;
  readProcessRecords(run.dat, general,
                     stages);
  for (int e = 1; e <= st.NETAPAS; ++e) {
    const StageData& stage = stages[static_cast<std::size_t>(e - 1)];
    // The echo below takes its inner loop limit from this count.
    st.NFASES(e) = stage.NFASES;
    for (int f = 1; f <= stage.NFASES; ++f) {
      st.XIFASE(e, f) = stage.phases[static_cast<std::size_t>(f - 1)].XIFASE;
      st.XFFASE(e, f) = stage.phases[static_cast<std::size_t>(f - 1)].XFFASE;
    }
  }
  run.res.write(R"(/ / "PROCESO CONSTRUCTIVO" / "********************" / / "ETAPA  FASE SIMULT.   X-INICIAL    X-FINAL" / "------------------------------------------" /)"_fmt);
  for (int e = 1; e <= st.NETAPAS; ++e) {
    for (int f = 1; f <= st.NFASES(e); ++f) {
      run.res.write("I5 5X I5 5X F8.2 3X F8.2"_fmt, {e, f, st.XIFASE(e, f), st.XFFASE(e, f)});
    }
  }
}

// Besides copying the six values of each type, works out the radius of gyration and the
// efficiency, which the deck does not give.
void readSectionTypes(Run& run, const GeneralData& general) {
  Store& st = run.st;
  std::vector<SectionTypeData> types;
  readSectionTypeRecords(run.dat, general,
                         types);
  for (int t = 1; t <= st.NTIPOS; ++t) {
    const SectionTypeData& s = types[static_cast<std::size_t>(t - 1)];
    st.AREA(t) = s.AREA;
    st.INERCIA(t) = s.INERCIA;
    st.VSUP(t) = s.VSUP;
    st.VINF(t) = s.VINF;
    st.ANCHO(t) = s.ANCHO;
    st.VALOR6(t) = s.VALOR6;
    // AREA must be positive here, since the division and the root have no guard of their own.
    st.RGIRO(t) = std::sqrt(st.INERCIA(t) / st.AREA(t));
    const float rg2 = st.RGIRO(t) * st.RGIRO(t);
    // VINF is signed, negative below the centroid, so the leading minus makes the result positive.
    // With AREA 2, INERCIA 0.5, VSUP 0.5 and VINF -1, the radius is 0.5, its square 0.25, and REND
    // is -0.25 / -0.5 = 0.5.
    st.REND(t) = -rg2 / (st.VSUP(t) * st.VINF(t));
  }

  run.res.write(R"(/ / "CARACTERISTICAS MECANICAS DE LAS SECCIONES TIPO" / "***********************************************" /)"_fmt);
  for (int t = 1; t <= st.NTIPOS; ++t) {
    // Subtracting the negative VINF adds the two distances: 0.5 - (-1) gives a depth of 1.5.
    const float depth = st.VSUP(t) - st.VINF(t);
    run.res.write(R"("SECCION TIPO NUMERO:" I5 / "=========================")"_fmt, {t});
    run.res.write(R"("AREA:" 10X F10.5)"_fmt, {st.AREA(t)});
    run.res.write(R"("INERCIA:" 7X F10.5)"_fmt, {st.INERCIA(t)});
    run.res.write(R"("V.SUP:" 9X F10.5)"_fmt, {st.VSUP(t)});
    run.res.write(R"("V.INF:" 9X F10.5)"_fmt, {st.VINF(t)});
    run.res.write(R"("CANTO:" 9X F10.5)"_fmt, {depth});
    run.res.write(R"("RADIO GIRO:" 4X F10.5)"_fmt, {st.RGIRO(t)});
    run.res.write(R"("RENDIMIENTO:" 3X F10.5)"_fmt, {st.REND(t)});
  }
}

}  // namespace

void readDeckAndSections(Run& run) {
  readTitle(run);
  // Kept for the whole sequence because the three readers after the general data take their counts
  // from it. The calls follow the order of the records in the file and cannot be rearranged.
  GeneralData general;
  readGeneralData(run, general);
  // The tables of the spans are laid out by the deck's extents from here on: none of
  // them is written before the general data are read.
  run.st.layOut({run.st.NVANOS, run.st.NSCON});
  readSpansAndSegments(run, general);
  readConstructionProcess(run, general);
  readSectionTypes(run, general);
}

// Each of the two groups is read completely into a plain structure before any of it reaches the
// store, so an error thrown while reading leaves the store's values for that group as they were.
void readMaterialsAndActions(Run& run) {
  Store& st = run.st;
  MaterialsData m;
  readMaterialRecords(run.dat, m);
  st.EMOD = m.EMOD;
  st.FCK = m.FCK;
  st.FCT = m.FCT;
  st.RETRAC = m.RETRAC;
  st.FLUENC = m.FLUENC;
  st.GAMMAC = m.GAMMAC;
  st.FYK = m.FYK;
  st.GAMMAS = m.GAMMAS;
  st.FPY = m.FPY;
  st.FPMAX = m.FPMAX;
  st.GAMMAP = m.GAMMAP;
  st.RELAJ = m.RELAJ;
  st.FTESADO = m.FTESADO;
  st.AREATENDON = m.AREATENDON;
  // From cm2 to m2, so 1.4 cm2 becomes 0.00014 m2. The typed value is kept as well, because the
  // echo prints it in cm2. The function oneTendonForce relies on this same conversion.
  st.ATENDON = st.AREATENDON / 10000.0f;
  st.MU = m.MU;
  st.KROZ = m.KROZ;
  st.GPFAV = m.GPFAV;
  st.GPDESF = m.GPDESF;

  run.res.write(R"(/ / "CARACTERISTICAS DE LOS MATERIALES" / "*********************************" /)"_fmt);
  // Values are matched to labels by position alone, and the order differs from that of the record
  // fields: EMOD comes first there but third here.
  run.res.write(R"("HORMIGON" / "========" / "RESISTENCIA CARACTERISTICA (T/m2)   " F10.2 / "RESISTENCIA A TRACCION     (T/m2)   " F10.2 / "MODULO DE DEFORMACION      (T/m2)   " F10.0 / "RETRACCION FINAL                    " F10.6 / "COEFICIENTE DE FLUENCIA             " F10.2 / /)"_fmt,
                {st.FCK, st.FCT, st.EMOD, st.RETRAC, st.FLUENC});
  run.res.write(R"("ACERO PASIVO" / "============" / "LIMITE ELASTICO (T/m2)   " F10.2 / /)"_fmt, {st.FYK});
  run.res.write(R"("ACERO DE PRETENSADO" / "===================" / "LIMITE ELASTICO CONVENCIONAL (T/m2)   " F10.2 / "TENSION DE ROTURA            (T/m2)   " F10.2 / "RELAJACION UNITARIA FINAL             " F10.4 / "FACTOR DE TESADO    (TENSION/FPMAX)   " F10.3 / "AREA DE CADA TENDON           (cm2)   " F10.2 / /)"_fmt,
                {st.FPY, st.FPMAX, st.RELAJ, st.FTESADO, st.AREATENDON});
  run.res.write(R"("COEFICIENTES DE PONDERACION" / "===========================" / "COEF. MINORACION HORMIGON EN ROTURA      " F8.2 / "COEF. MINORACION ACERO EN ROTURA         " F8.2 / "COEF. PRETENSADO FAVORABLE EN SERVICIO   " F8.2 / "COEF. PRETENSADO DESFAVORABLE EN SERVICIO" F8.2 / /)"_fmt,
                {st.GAMMAC, st.GAMMAP, st.GPFAV, st.GPDESF});

  ActionsData a;
  readActionRecords(run.dat, a);
  st.CMUERTA = a.CMUERTA;
  st.GRADT = a.GRADT;
  st.SOBREC = a.SOBREC;
  // The store's tables count from 1 and the arrays of the record from 0, hence the shifted index.
  for (int k = 1; k <= 3; ++k) {
    st.CARRO(k) = a.CARRO[k - 1];
    st.COEFCOMB(k) = a.COEFCOMB[k - 1];
  }
  st.CREPARTO = a.CREPARTO;
  // The specific weight printed first is a literal, not a deck value, so changing it here alters
  // only the report. The 3F8.2 takes the three combination coefficients on one line, which is why
  // eleven values fill nine labels.
  run.res.write(R"(/ / "ACCIONES SOBRE LA ESTRUCTURA" / "****************************" / "PESO PROPIO (P.ESPECIFICO, T/m3) " F8.2 / "CARGAS MUERTAS (T/ml)            " F8.2 / "GRADIENTE TERMICO (Tsup-Tinf)    " F8.2 / "COEFICIENTES DE COMBINACIÓN      " 3F8.2 / "SOBRECARGA (T/m2)                " F8.2 / "PRIMERA CARGA PUNTUAL CARRO (T.) " F8.2 / "SEGUNDA CARGA PUNTUAL CARRO (T.) " F8.2 / "TERCERA CARGA PUNTUAL CARRO (T.) " F8.2 / "COEF. REPARTO TRANSVERSAL FLEXION" F8.2 / /)"_fmt,
                {2.5f, st.CMUERTA, st.GRADT, st.COEFCOMB(1), st.COEFCOMB(2), st.COEFCOMB(3),
                 st.SOBREC, st.CARRO(1), st.CARRO(2), st.CARRO(3), st.CREPARTO});
}

}  // namespace kavor
