// Records 1 to 13 of kavor.dat with their echo in the report.
//
// Every count and index read here is checked against the extents of the store before
// anything uses it, and the values that the analysis divides by (span lengths, areas,
// inertias, depths, the concrete modulus) must be positive: the message names the
// file, the line and the record, and the run stops before a table is overrun.
#include "engine/input/input_records.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace kavor {
namespace {

// Spells one element with the same one-based subscript the tables use, so LUZ and 3 give LUZ(3)
// and a message points to a single value of a list.
std::string indexed(const char* name, int i) {
  return std::string(name) + "(" + std::to_string(i) + ")";
}

std::string indexed(const char* name, int i, int j) {
  return std::string(name) + "(" + std::to_string(i) + "," + std::to_string(j) + ")";
}

// Both limits are inclusive. The value arrives as a copy, so the call has to come after the
// readRecord that fills it; called earlier, it would judge the old contents.
void checkRange(Run& run, std::string_view record, const std::string& name, int value, int lo,
                int hi) {
  if (value < lo || value > hi) {
    run.dat.fail(record, name + " ha de estar entre " + std::to_string(lo) + " y " +
                             std::to_string(hi) + ", se encontró " + std::to_string(value));
  }
}

void checkPositive(Run& run, std::string_view record, const std::string& name, float value) {
  // The comparison is written in the negative so that a NaN, for which every comparison is false,
  // is refused along with zero and negative values; value <= 0 would let it through.
  if (!(value > 0.0f)) {
    run.dat.fail(record, name + " ha de ser positivo, se encontró " + fmt::shortestFloat(value));
  }
}

void readTitle(Run& run) {
  Store& st = run.st;
  const std::string title = run.dat.readTitle("título", 80);
  // Exactly sizeof st.TITULO characters are copied whatever the length of title, so the string
  // must hold at least that many. The 80 asked for above, the A80 of the echo and the size of the
  // array have to change together.
  std::copy_n(title.begin(), sizeof st.TITULO, st.TITULO);
  // The copy adds no terminator of its own, so the echo passes the array with an explicit length
  // instead of as a C string.
  run.res.write(R"("*************************************" / / A80 / / "*************************************" / /)"_fmt,
                {std::string_view(st.TITULO, sizeof st.TITULO)});
}

void readGeneralData(Run& run) {
  Store& st = run.st;
  const char* record = "datos generales";
  // Each field ties a name to the variable it fills. The whole record is read first and only then
  // are its counts checked, before any loop or table uses them.
  run.dat.readRecord(record, {intField("OPCION", st.OPCION), intField("CLASE", st.CLASE),
                              intField("TIPOPUENTE", st.TIPOPUENTE),
                              intField("NVANOS", st.NVANOS), intField("NTIPOS", st.NTIPOS),
                              intField("NSCON", st.NSCON), intField("NETAPAS", st.NETAPAS)});
  // The steps of a run disagree on what any other option would mean: refuse it.
  checkRange(run, record, "OPCION", st.OPCION, 1, 4);
  checkRange(run, record, "NVANOS", st.NVANOS, 1, MAXVANOS);
  checkRange(run, record, "NTIPOS", st.NTIPOS, 1, MAXTIPOS);
  // The live-load solution integrates each span over these sections with Simpson's rule, and three
  // sections, that is two intervals, are the fewest it can work with.
  checkRange(run, record, "NSCON", st.NSCON, 3, MAXSECC);
  // Simpson's rule takes intervals in pairs, so the number of sections has to be odd: 11 sections
  // give 10 intervals, while 12 would give 11 and leave one without a partner.
  if (st.NSCON % 2 == 0) {
    run.dat.fail(record, "NSCON ha de ser impar, se encontró " + std::to_string(st.NSCON));
  }
  checkRange(run, record, "NETAPAS", st.NETAPAS, 1, MAXETAPAS);

  // CLASE 0 means reinforced concrete, and the echo then has no class line. Any other value is
  // printed as the prestressing class, which is why the two formats take a different number of
  // arguments.
  if (st.CLASE == 0) {
    run.res.write(R"("OPCION DE CALCULO        " I5 / "PUENTE DE HORMIGON ARMADO" / "NUMERO DE VANOS          " I5 / "NUMERO DE SECCIONES TIPO " I5 / "NUM. SECCIONES DE CONTROL" I5 / "NUM. ETAPAS CONSTRUCTIVAS" I5 /)"_fmt,
                  {st.OPCION, st.NVANOS, st.NTIPOS, st.NSCON, st.NETAPAS});
  } else {
    run.res.write(R"("OPCION DE CALCULO        " I5 / "PRETENSADO EN CLASE      " I5 / "NUMERO DE VANOS          " I5 / "NUMERO DE SECCIONES TIPO " I5 / "NUM. SECCIONES DE CONTROL" I5 / "NUM. ETAPAS CONSTRUCTIVAS" I5 /)"_fmt,
                  {st.OPCION, st.CLASE, st.NVANOS, st.NTIPOS, st.NSCON, st.NETAPAS});
  }
  if (st.TIPOPUENTE == 1) run.res.write(R"("PUENTE DE CARRETERA" / /)"_fmt);
  if (st.TIPOPUENTE == 2) run.res.write(R"("PUENTE DE FERROCARRIL" / /)"_fmt);
}

// Fills the geometry of the spans: lengths, section counts, position along the deck and division
// into segments. It needs NVANOS, NSCON and NTIPOS already checked and the span tables laid out.
void readSpansAndSegments(Run& run) {
  Store& st = run.st;
  const int n = st.NVANOS;
  {
    std::vector<Field> fields;
    // The fields of all spans are gathered first because the lengths share one record; a
    // readRecord inside the loop would ask for a record per span.
    for (int i = 1; i <= n; ++i) fields.push_back(realField(indexed("LUZ", i), st.LUZ(i)));
    run.dat.readRecord("luces de los vanos", fields);
    for (int i = 1; i <= n; ++i) checkPositive(run, "luces de los vanos", indexed("LUZ", i), st.LUZ(i));
  }
  for (int i = 1; i <= n; ++i) {
    st.NSECC(i) = st.NSCON;
    if (i == 1) {
      st.XORIG(1) = 0.0f;
    } else {
      // Spans are chained end to end, so the loop must run upwards: each origin is the end just
      // computed for the span before. Lengths 20, 30 and 20 give origins 0, 20 and 50 and ends 20,
      // 50 and 70.
      st.XORIG(i) = st.XFINV(i - 1);
    }
    st.XFINV(i) = st.XORIG(i) + st.LUZ(i);
  }

  // The segment records are read only when there are several section types: three per span, with
  // the count, the types and the ends. With a single type nothing is read here, so a data file
  // that included them would put every later record out of step.
  if (st.NTIPOS != 1) {
    for (int i = 1; i <= n; ++i) {
      const std::string rec = "tramos del vano " + std::to_string(i);
      run.dat.readRecord(rec, {intField(indexed("NTRAMOS", i), st.NTRAMOS(i))});
      // The count is checked before the loops below use it as their limit, since it is also the
      // second subscript of ITIPO and XTRAMO.
      checkRange(run, rec, indexed("NTRAMOS", i), st.NTRAMOS(i), 1, MAXTRAMOS);
      std::vector<Field> types;
      for (int j = 1; j <= st.NTRAMOS(i); ++j) {
        types.push_back(intField(indexed("ITIPO", i, j), st.ITIPO(i, j)));
      }
      const std::string recTypes = "secciones tipo de los tramos del vano " + std::to_string(i);
      run.dat.readRecord(recTypes, types);
      for (int j = 1; j <= st.NTRAMOS(i); ++j) {
        // The limit is the number of types of this run, not MAXTIPOS, because readSectionTypes
        // fills only types 1 to NTIPOS. A higher index would fit the table but point to a section
        // that was not read.
        checkRange(run, recTypes, indexed("ITIPO", i, j), st.ITIPO(i, j), 1, st.NTIPOS);
      }
      std::vector<Field> ends;
      for (int j = 1; j <= st.NTRAMOS(i); ++j) {
        ends.push_back(realField(indexed("XTRAMO", i, j), st.XTRAMO(i, j)));
      }
      run.dat.readRecord("extremos de los tramos del vano " + std::to_string(i), ends);
    }
  } else {
    // A single type makes each span one segment that ends at the span length, so later code can
    // loop over segments without a special case.
    for (int i = 1; i <= n; ++i) {
      st.NTRAMOS(i) = 1;
      st.ITIPO(i, 1) = 1;
      st.XTRAMO(i, 1) = st.LUZ(i);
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
      // Only segment ends are stored, measured from the start of the span; a segment starts where
      // the previous one ends. Ends 10 and 20 in a 20 m span print as 0 to 10 and 10 to 20.
      const float start = j == 1 ? 0.0f : st.XTRAMO(i, j - 1);
      run.res.write("I2 I8 2(F10.3 2X) I6"_fmt, {i, j, start, st.XTRAMO(i, j), st.ITIPO(i, j)});
    }
    if (i < n) run.res.line("------------------------------------------------");
  }
}

void readConstructionProcess(Run& run) {
  Store& st = run.st;
  {
    const char* record = "fases por etapa";
    std::vector<Field> fields;
    for (int e = 1; e <= st.NETAPAS; ++e) {
      fields.push_back(intField(indexed("NFASES", e), st.NFASES(e)));
    }
    run.dat.readRecord(record, fields);
    // All the counts are checked before the first phase is read, because they decide both how many
    // records follow and the second subscript of XIFASE and XFFASE.
    for (int e = 1; e <= st.NETAPAS; ++e) {
      checkRange(run, record, indexed("NFASES", e), st.NFASES(e), 1, MAXFASES);
    }
  }
  // The nesting is the order of the records in the file, one per phase with the stage outermost.
  // Counts 2 and 1 expect phases (1,1), (1,2) and (2,1).
  for (int e = 1; e <= st.NETAPAS; ++e) {
    for (int f = 1; f <= st.NFASES(e); ++f) {
      run.dat.readRecord("fase " + std::to_string(f) + " de la etapa " + std::to_string(e),
                         {realField(indexed("XIFASE", e, f), st.XIFASE(e, f)),
                          realField(indexed("XFFASE", e, f), st.XFFASE(e, f))});
    }
  }
  run.res.write(R"(/ / "PROCESO CONSTRUCTIVO" / "********************" / / "ETAPA  FASE SIMULT.   X-INICIAL    X-FINAL" / "------------------------------------------" /)"_fmt);
  for (int e = 1; e <= st.NETAPAS; ++e) {
    for (int f = 1; f <= st.NFASES(e); ++f) {
      run.res.write("I5 5X I5 5X F8.2 3X F8.2"_fmt, {e, f, st.XIFASE(e, f), st.XFFASE(e, f)});
    }
  }
}

void readSectionTypes(Run& run) {
  Store& st = run.st;
  for (int t = 1; t <= st.NTIPOS; ++t) {
    const std::string rec = "sección tipo " + std::to_string(t);
    run.dat.readRecord(rec, {realField(indexed("AREA", t), st.AREA(t)),
                             realField(indexed("INERCIA", t), st.INERCIA(t)),
                             realField(indexed("VSUP", t), st.VSUP(t)),
                             realField(indexed("VINF", t), st.VINF(t)),
                             realField(indexed("ANCHO", t), st.ANCHO(t)),
                             realField(indexed("VALOR6", t), st.VALOR6(t))});
    // Area and inertia are checked before the radius of gyration is computed, as one is the
    // divisor and their quotient goes under a square root.
    checkPositive(run, rec, indexed("AREA", t), st.AREA(t));
    checkPositive(run, rec, indexed("INERCIA", t), st.INERCIA(t));
    // VINF carries its sign, so the subtraction adds the two distances when the bottom fibre is
    // negative: VSUP 0.5 and VINF -1.0 give a depth of 1.5.
    const float depth = st.VSUP(t) - st.VINF(t);
    // The negated test refuses a NaN depth, and isfinite is still needed because an infinite depth
    // would pass as positive.
    if (!(depth > 0.0f) || !std::isfinite(depth)) {
      run.dat.fail(rec, "el canto VSUP - VINF ha de ser positivo, se encontró VSUP " +
                            fmt::shortestFloat(st.VSUP(t)) + " y VINF " +
                            fmt::shortestFloat(st.VINF(t)));
    }
    st.RGIRO(t) = std::sqrt(st.INERCIA(t) / st.AREA(t));
    const float rg2 = st.RGIRO(t) * st.RGIRO(t);
    // The minus sign offsets the negative VINF and makes the efficiency positive. With area 2,
    // inertia 0.5, VSUP 0.5 and VINF -1.0, the squared radius is 0.25, the product of the
    // distances -0.5 and the result 0.5.
    st.REND(t) = -rg2 / (st.VSUP(t) * st.VINF(t));
  }

  run.res.write(R"(/ / "CARACTERISTICAS MECANICAS DE LAS SECCIONES TIPO" / "***********************************************" /)"_fmt);
  // A second loop prints the table, so it appears only once all the types have been read and
  // checked.
  for (int t = 1; t <= st.NTIPOS; ++t) {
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

// The calls follow the order of the records in the file and cannot be swapped. The later ones also
// depend on counts that readGeneralData has checked.
void readDeckAndSections(Run& run) {
  readTitle(run);
  readGeneralData(run);
  // The tables of the spans are laid out by the deck's extents from here on: none of
  // them is written before the general data are read.
  run.st.layOut({run.st.NVANOS, run.st.NSCON});
  readSpansAndSegments(run);
  readConstructionProcess(run);
  readSectionTypes(run);
}

void readMaterialsAndActions(Run& run) {
  Store& st = run.st;
  run.dat.readRecord("hormigón", {realField("EMOD", st.EMOD), realField("FCK", st.FCK),
                                  realField("FCT", st.FCT), realField("RETRAC", st.RETRAC),
                                  realField("FLUENC", st.FLUENC), realField("GAMMAC", st.GAMMAC)});
  checkPositive(run, "hormigón", "EMOD", st.EMOD);
  run.dat.readRecord("acero pasivo", {realField("FYK", st.FYK), realField("GAMMAS", st.GAMMAS)});
  run.dat.readRecord("acero de pretensado",
                     {realField("FPY", st.FPY), realField("FPMAX", st.FPMAX),
                      realField("GAMMAP", st.GAMMAP), realField("RELAJ", st.RELAJ),
                      realField("FTESADO", st.FTESADO), realField("AREATENDON", st.AREATENDON)});
  // The tendon area is given in cm2 while stresses are in T/m2, so it is converted to m2: 1.4
  // becomes 0.00014. AREATENDON keeps the cm2 value for the echo.
  st.ATENDON = st.AREATENDON / 10000.0f;
  run.dat.readRecord("rozamiento y coeficientes del pretensado en servicio",
                     {realField("MU", st.MU), realField("KROZ", st.KROZ),
                      realField("GPFAV", st.GPFAV), realField("GPDESF", st.GPDESF)});

  run.res.write(R"(/ / "CARACTERISTICAS DE LOS MATERIALES" / "*********************************" /)"_fmt);
  // The arguments follow the labels of the format, not the order of the record, where the modulus
  // comes first. Moving a label means moving its argument.
  run.res.write(R"("HORMIGON" / "========" / "RESISTENCIA CARACTERISTICA (T/m2)   " F10.2 / "RESISTENCIA A TRACCION     (T/m2)   " F10.2 / "MODULO DE DEFORMACION      (T/m2)   " F10.0 / "RETRACCION FINAL                    " F10.6 / "COEFICIENTE DE FLUENCIA             " F10.2 / /)"_fmt,
                {st.FCK, st.FCT, st.EMOD, st.RETRAC, st.FLUENC});
  run.res.write(R"("ACERO PASIVO" / "============" / "LIMITE ELASTICO (T/m2)   " F10.2 / /)"_fmt, {st.FYK});
  run.res.write(R"("ACERO DE PRETENSADO" / "===================" / "LIMITE ELASTICO CONVENCIONAL (T/m2)   " F10.2 / "TENSION DE ROTURA            (T/m2)   " F10.2 / "RELAJACION UNITARIA FINAL             " F10.4 / "FACTOR DE TESADO    (TENSION/FPMAX)   " F10.3 / "AREA DE CADA TENDON           (cm2)   " F10.2 / /)"_fmt,
                {st.FPY, st.FPMAX, st.RELAJ, st.FTESADO, st.AREATENDON});
  run.res.write(R"("COEFICIENTES DE PONDERACION" / "===========================" / "COEF. MINORACION HORMIGON EN ROTURA      " F8.2 / "COEF. MINORACION ACERO EN ROTURA         " F8.2 / "COEF. PRETENSADO FAVORABLE EN SERVICIO   " F8.2 / "COEF. PRETENSADO DESFAVORABLE EN SERVICIO" F8.2 / /)"_fmt,
                {st.GAMMAC, st.GAMMAP, st.GPFAV, st.GPDESF});

  // SOBREC is a load per square metre, and the uniform live load later multiplies it by the deck
  // width of each segment: 0.4 on a width of 8 m gives 3.2 T per metre. CMUERTA is already per
  // metre.
  run.dat.readRecord("acciones", {realField("CMUERTA", st.CMUERTA), realField("GRADT", st.GRADT),
                                 realField("SOBREC", st.SOBREC), realField("CARRO(1)", st.CARRO(1)),
                                 realField("CARRO(2)", st.CARRO(2)), realField("CARRO(3)", st.CARRO(3)),
                                 realField("CREPARTO", st.CREPARTO)});
  run.dat.readRecord("coeficientes de combinación",
                     {realField("COEFCOMB(1)", st.COEFCOMB(1)), realField("COEFCOMB(2)", st.COEFCOMB(2)),
                      realField("COEFCOMB(3)", st.COEFCOMB(3))});
  // The first value printed, 2.5, is a constant written in the argument list; no record read here
  // supplies the unit weight. The 3F8.2 item takes the three combination coefficients in a row, so
  // they must stay together.
  run.res.write(R"(/ / "ACCIONES SOBRE LA ESTRUCTURA" / "****************************" / "PESO PROPIO (P.ESPECIFICO, T/m3) " F8.2 / "CARGAS MUERTAS (T/ml)            " F8.2 / "GRADIENTE TERMICO (Tsup-Tinf)    " F8.2 / "COEFICIENTES DE COMBINACIÓN      " 3F8.2 / "SOBRECARGA (T/m2)                " F8.2 / "PRIMERA CARGA PUNTUAL CARRO (T.) " F8.2 / "SEGUNDA CARGA PUNTUAL CARRO (T.) " F8.2 / "TERCERA CARGA PUNTUAL CARRO (T.) " F8.2 / "COEF. REPARTO TRANSVERSAL FLEXION" F8.2 / /)"_fmt,
                {2.5f, st.CMUERTA, st.GRADT, st.COEFCOMB(1), st.COEFCOMB(2), st.COEFCOMB(3),
                 st.SOBREC, st.CARRO(1), st.CARRO(2), st.CARRO(3), st.CREPARTO});
}

}  // namespace kavor
