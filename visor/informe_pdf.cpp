/*
 * Composes the calculation report of a run and writes it as a PDF. escribirInforme sets the unit
 * system that the formatting helpers share, applies the conventions to a copy of the results and
 * runs componer twice: first with a Maquetador that has no painter, to learn the page total, then
 * with one that draws. componer puts cover, summary and stages in order; these hand headings,
 * tables and graphics to the Maquetador, which decides the page breaks. Both passes must make the
 * same calls, or the total in the footers would not match the pages. The bytes go to the file once
 * the document is closed in memory.
 */
#include "visor/informe_pdf.h"

#include <cmath>
#include <functional>

#include <QBuffer>
#include <QFileInfo>
#include <QPageSize>
#include <QPdfWriter>

#include "visor/maquetador.h"
#include "visor/archivo_salida.h"
#include "visor/tablero_carpeta.h"

namespace visor {

using namespace kavor::modelo;

namespace {

using Util::Magnitud;

// The unit system of the report being written; one report at a time, on one thread.
Util::SistemaUnidades sistema = Util::SistemaUnidades::Toneladas;

// A number as the file printed it, with a decimal comma ("—" when absent).
QString texto(const Number& n) {
  // An empty text is what marks a number as absent, so a printed zero still appears as a zero.
  if (n.text.empty()) return QStringLiteral("—");
  return QString::fromStdString(Util::ConComa(n.text));
}

// A number of the file in the unit the report is written in (the digits kept where the
// factor is a power of ten).
QString texto(const Number& n, Magnitud m) {
  // Works from the printed text and not from the parsed value, so that the digits of the file can
  // be kept; the dash for an absent number comes before any conversion.
  if (n.text.empty()) return QStringLiteral("—");
  return QString::fromStdString(Util::TextoDeArchivo(n.text, m, sistema));
}

// Depends on `sistema`, so a heading built with it agrees with the numbers converted by texto and
// num in the same report.
QString unidad(Magnitud m) { return QString::fromUtf8(Util::Unidad(m, sistema)); }

// A worked-out value (a limit, an extreme) in the report's unit.
QString num(double v, Magnitud m) {
  const double c = Util::Convertir(v, m, sistema);
  // Stresses in the international system get four decimals because their numbers are small: 1 T/m²
  // is 0.00980665 MPa, which two decimals would reduce to 0.01. Everything else gets two.
  const int decimales = m == Magnitud::Tension && sistema == Util::SistemaUnidades::Internacional ? 4 : 2;
  return QString::fromStdString(Util::TextoDecimal(c, decimales));
}

// Fills the cover from the deck's data. The blocks go down in the order of the calls, and the
// Maquetador starts new pages where they do not fit.
void portada(Maquetador& mq, const Resultados& r) {
  const Model& m = *r.modelo;
  const Deck& d = m.deck;
  mq.titulo(QStringLiteral("Memoria de cálculo"));
  mq.texto(r.titulo.isEmpty() ? QStringLiteral("(sin título)") : r.titulo);
  mq.texto(QStringLiteral("Informe: %1").arg(QString::fromStdString(m.reportPath)));
  // A run that stopped with an error is reported with its message; the plainer note about an
  // incomplete report is used when there is no such message, so the reader sees one of the two at
  // most.
  if (m.runError) mq.texto(QStringLiteral("El cálculo se detuvo: %1").arg(QString::fromStdString(*m.runError)));
  else if (!m.complete) mq.texto(QStringLiteral("El informe está incompleto: termina antes de la última etapa."));
  mq.espacio(3);
  // The deck drawn from the data of the run's folder, when they are there.
  const std::string dibujo = dibujoTableroDeCarpeta(QFileInfo(QString::fromStdString(m.reportPath)).absolutePath());
  // With a drawing, the general data start on a page of their own; without one they follow the
  // title lines on the same page.
  if (!dibujo.empty()) {
    mq.dibujoTablero(dibujo);
    mq.saltoPagina();
  }
  mq.apartado(QStringLiteral("Datos generales"));
  mq.dato(QStringLiteral("Opción de cálculo"), QString::number(d.OPCION));
  // Class 0 means a deck of reinforced concrete; any other value is printed as the class of
  // prestress. The same test decides further down whether the prestressing steel is listed.
  mq.dato(QStringLiteral("Tipo de tablero"), d.CLASE == 0 ? QStringLiteral("hormigón armado")
                                                          : QStringLiteral("pretensado en clase %1").arg(d.CLASE));
  mq.dato(QStringLiteral("Tipo de puente"), d.TIPOPUENTE == 1   ? QStringLiteral("de carretera")
                                            : d.TIPOPUENTE == 2 ? QStringLiteral("de ferrocarril")
                                                                : QStringLiteral("—"));
  QStringList luces;
  for (const Span& s : d.spans) luces << texto(s.LUZ);
  // The spans' lengths are joined as a sum: lengths of 20 and 30 give "2 (luces 20 + 30 m)" when
  // NVANOS is 2.
  mq.dato(QStringLiteral("Vanos"), QStringLiteral("%1 (luces %2 m)").arg(d.NVANOS).arg(luces.join(QStringLiteral(" + "))));
  mq.dato(QStringLiteral("Secciones de control por vano"), QString::number(d.NSCON));
  mq.dato(QStringLiteral("Etapas constructivas"), QString::number(d.NETAPAS));
  mq.espacio(2);

  // The number after the rows is the first column aligned to the right, counted from 0. Here it is
  // 0, so the cells of every column are; the header stays at the left.
  Tabla tramos{{QStringLiteral("Vano"), QStringLiteral("Tramo"), QStringLiteral("X inicial (m)"),
                QStringLiteral("X final (m)"), QStringLiteral("Sección tipo")}, {}, 0};
  for (const Segment& s : d.segments)
    tramos.filas.push_back({QString::number(s.span), QString::number(s.segment), texto(s.xStart), texto(s.xEnd),
                            QString::number(s.type)});
  mq.apartado(QStringLiteral("Tramos de los vanos"));
  mq.tabla(tramos);

  // The first numeric column is 1, so the type's number stays at the left like a label.
  Tabla tipos{{QStringLiteral("Tipo"), QStringLiteral("Área (m²)"), QStringLiteral("Inercia (m⁴)"),
               QStringLiteral("V. sup. (m)"), QStringLiteral("V. inf. (m)"), QStringLiteral("Canto (m)"),
               QStringLiteral("Rendimiento")}, {}, 1};
  for (const SectionType& t : d.sectionTypes)
    tipos.filas.push_back({QString::number(t.number), texto(t.AREA), texto(t.INERCIA), texto(t.VSUP), texto(t.VINF),
                           texto(t.CANTO), texto(t.REND)});
  mq.apartado(QStringLiteral("Secciones tipo"));
  mq.tabla(tipos);

  Tabla fases{{QStringLiteral("Etapa"), QStringLiteral("Fase"), QStringLiteral("X inicial (m)"),
               QStringLiteral("X final (m)")}, {}, 0};
  for (const Phase& f : d.phases)
    fases.filas.push_back({QString::number(f.stage), QString::number(f.phase), texto(f.XIFASE), texto(f.XFFASE)});
  mq.apartado(QStringLiteral("Proceso constructivo"));
  mq.tabla(fases);

  // Materials and actions are printed only when the model marks them as present; otherwise the
  // heading is left out too, not shown over a list of dashes.
  if (d.materials.present) {
    const Materials& a = d.materials;
    mq.apartado(QStringLiteral("Materiales"));
    const QString tension = unidad(Magnitud::Tension);
    mq.dato(QStringLiteral("Hormigón: fck / fct (%1)").arg(tension),
            texto(a.FCK, Magnitud::Tension) + QStringLiteral(" / ") + texto(a.FCT, Magnitud::Tension));
    mq.dato(QStringLiteral("Módulo de deformación (%1)").arg(tension), texto(a.EMOD, Magnitud::Tension));
    mq.dato(QStringLiteral("Retracción final / coeficiente de fluencia"), texto(a.RETRAC) + QStringLiteral(" / ") + texto(a.FLUENC));
    mq.dato(QStringLiteral("Acero pasivo: límite elástico (%1)").arg(tension), texto(a.FYK, Magnitud::Tension));
    // The data of the prestressing steel have no meaning for a reinforced deck (class 0), so they
    // are skipped there.
    if (d.CLASE != 0) {
      mq.dato(QStringLiteral("Acero de pretensado: fpy / fpmax (%1)").arg(tension),
              texto(a.FPY, Magnitud::Tension) + QStringLiteral(" / ") + texto(a.FPMAX, Magnitud::Tension));
      mq.dato(QStringLiteral("Relajación final / factor de tesado"), texto(a.RELAJ) + QStringLiteral(" / ") + texto(a.FTESADO));
      mq.dato(QStringLiteral("Área de cada tendón (cm²)"), texto(a.tendonAreaCm2));
    }
  }
  if (d.actions.present) {
    const Actions& a = d.actions;
    mq.apartado(QStringLiteral("Acciones"));
    mq.dato(QStringLiteral("Cargas muertas (%1)").arg(unidad(Magnitud::FuerzaPorMetro)),
            texto(a.CMUERTA, Magnitud::FuerzaPorMetro));
    mq.dato(QStringLiteral("Gradiente térmico (°)"), texto(a.GRADT));
    // A load per square metre: the factor of a stress, read in kN/m² rather than MPa.
    const bool si = sistema == Util::SistemaUnidades::Internacional;
    mq.dato(si ? QStringLiteral("Sobrecarga (kN/m²)") : QStringLiteral("Sobrecarga (T/m²)"),
            texto(a.SOBREC, Magnitud::FuerzaPorMetro));
    mq.dato(QStringLiteral("Cargas del carro (%1)").arg(unidad(Magnitud::Fuerza)),
            texto(a.CARRO[0], Magnitud::Fuerza) + QStringLiteral(" / ") + texto(a.CARRO[1], Magnitud::Fuerza) +
                QStringLiteral(" / ") + texto(a.CARRO[2], Magnitud::Fuerza));
    mq.dato(QStringLiteral("Coeficientes de combinación"),
            texto(a.COEFCOMB[0]) + QStringLiteral(" / ") + texto(a.COEFCOMB[1]) + QStringLiteral(" / ") + texto(a.COEFCOMB[2]));
  }
}

// The extreme found so far and the place where it occurs. `hay` tells "nothing seen yet" from a
// true extreme of 0, so `valor` must not be read while it is false.
struct Extremo {
  double valor = 0;
  bool hay = false;
  QString donde;
};

// Keeps v when it beats the extreme so far, upwards if `mayor` and downwards if not. Infinities
// and NaN are dropped first, since a NaN taken as the first value would never be replaced: every
// comparison with it is false. The comparison is strict, so on a tie the first place stays: of
// 120, 150 and 150, the second value is the one reported.
void considerar(Extremo& e, double v, bool mayor, const QString& donde) {
  if (!std::isfinite(v)) return;
  if (!e.hay || (mayor ? v > e.valor : v < e.valor)) e = Extremo{v, true, donde};
}

// Gives the place in words for the summary. The load case is added only when it is above 0, so
// callers leave out the argument, or pass 0, for values that belong to no single case, such as the
// design moments.
QString lugar(const Stage& s, int vano, int seccion, int hipotesis = 0) {
  QString t = QStringLiteral("%1, vano %2, sección %3").arg(nombreEtapa(s)).arg(vano).arg(seccion);
  if (hipotesis > 0) t += QStringLiteral(", H%1").arg(hipotesis);
  return t;
}

// Goes through the stages gathering extremes and prints them, then the adopted forces, the stress
// checks and the largest deflection. The extremes are shared by all stages, so each line of the
// first table is the governing value of the whole run and `donde` names its stage.
void resumen(Maquetador& mq, const Model& m) {
  mq.titulo(QStringLiteral("Resumen"));
  // Governing efforts: the largest and smallest moments and shears, at every control
  // section when the model has them (else at those the report prints), with the
  // hyperstatic effects of prestress where the stage has them, and the design efforts
  // for the ultimate limit state.
  Extremo mmax, mmin, qmax, qmin, mdmax, mdmin;
  for (const Stage& s : m.stages) {
    // With the values at every control section the peaks between the printed ones count.
    if (m.sections.present && !m.sections.along(s.number, "X").empty()) {
      // Feeds one named column of the current stage into an extreme. It captures by reference, so
      // it is of use only inside this turn of the loop, while `s` is alive.
      auto columna = [&](const std::string& nombre, Extremo& e, bool mayor, int h) {
        for (const SectionPoint& p : m.sections.along(s.number, nombre))
          considerar(e, p.value, mayor, lugar(s, p.span, p.section, h));
      };
      // Builds the column names: for case 1, M1, M1MIN, V1 and V1MIN, or MH1, MH1MIN, VH1 and
      // VH1MIN when the stage has the hyperstatic effects.
      const std::string hip = s.hyperServicePresent ? "H" : "";
      for (int h = 1; h <= 6; ++h) {
        const std::string n = std::to_string(h);
        columna("M" + hip + n, mmax, true, h);
        columna("M" + hip + n + "MIN", mmin, false, h);
        columna("V" + hip + n, qmax, true, h);
        columna("V" + hip + n + "MIN", qmin, false, h);
      }
      // The design moments are not split by load case, so they are read once per stage, outside
      // the loop, with 0 as the case.
      columna("MDPOS", mdmax, true, 0);
      columna("MDNEG", mdmin, false, 0);
      // The printed rows of this stage are not read as well: the columns at every control section
      // take their place, and the choice is made anew for the next stage.
      continue;
    }
    // The rows with the hyperstatic effects take precedence over the plain service rows. Mixing
    // both in one stage would let a moment without those effects appear as the governing one.
    if (s.hyperServicePresent) {
      for (const HyperServiceSpan& v : s.hyperService)
        for (const HyperServiceRows& h : v.hypotheses)
          for (std::size_t k = 0; k < h.MMX.size(); ++k) {
            // The vectors are indexed by row, from 0; rowSection turns the row into the section
            // number that the text shows.
            const QString donde = lugar(s, v.span, rowSection(int(k)), h.hypothesis);
            considerar(mmax, h.MMX[k].value, true, donde);
            // The loop runs over MMX, so the other vectors are checked for length before they are
            // read; a shorter one simply adds nothing for the missing rows.
            if (k < h.MMN.size()) considerar(mmin, h.MMN[k].value, false, donde);
            if (k < h.QMX.size()) considerar(qmax, h.QMX[k].value, true, donde);
            if (k < h.QMN.size()) considerar(qmin, h.QMN[k].value, false, donde);
          }
    } else if (s.service.present) {
      for (const ServiceSpan& v : s.service.spans)
        for (const ServiceRow& r : v.rows) {
          const QString donde = lugar(s, v.span, r.section, r.hypothesis);
          considerar(mmax, r.MOMMAX.value, true, donde);
          considerar(mmin, r.MOMMIN.value, false, donde);
          considerar(qmax, r.CORTMAX.value, true, donde);
          considerar(qmin, r.CORTMIN.value, false, donde);
        }
    }
    // Reached only by stages without values at every control section. The positive and negative
    // moments have loops of their own, so their lengths may differ.
    for (const DesignSpan& v : s.design.spans) {
      for (std::size_t k = 0; k < v.MdPOS.size(); ++k) considerar(mdmax, v.MdPOS[k].value, true, lugar(s, v.span, rowSection(int(k))));
      for (std::size_t k = 0; k < v.MdNEG.size(); ++k) considerar(mdmin, v.MdNEG[k].value, false, lugar(s, v.span, rowSection(int(k))));
    }
  }
  Tabla esfuerzos{{QStringLiteral("Esfuerzo"), QStringLiteral("Valor"), QStringLiteral("Dónde")}, {}, 1};
  auto fila = [&](const QString& nombre, const Extremo& e, Magnitud m) {
    // An effort that no stage gave is left out of the table, rather than shown as 0. The parameter
    // m is the magnitude here and hides the model of the same name.
    if (e.hay) esfuerzos.filas.push_back({nombre, num(e.valor, m) + QLatin1Char(' ') + unidad(m), e.donde});
  };
  fila(QStringLiteral("Momento en servicio máximo"), mmax, Magnitud::Momento);
  fila(QStringLiteral("Momento en servicio mínimo"), mmin, Magnitud::Momento);
  fila(QStringLiteral("Cortante en servicio máximo"), qmax, Magnitud::Fuerza);
  fila(QStringLiteral("Cortante en servicio mínimo"), qmin, Magnitud::Fuerza);
  fila(QStringLiteral("Momento de cálculo positivo"), mdmax, Magnitud::Momento);
  fila(QStringLiteral("Momento de cálculo negativo"), mdmin, Magnitud::Momento);
  // The place is words, so column 2 is kept at the left although it comes after the first numeric
  // column.
  esfuerzos.columnasTexto = {2};
  mq.apartado(QStringLiteral("Esfuerzos determinantes"));
  if (esfuerzos.filas.empty()) mq.texto(QStringLiteral("El informe no da esfuerzos."));
  else mq.tabla(esfuerzos);

  // The tendons' initial stress is printed in kp/mm²: given here in the stress unit of
  // the rest of the report.
  Tabla fuerzas{{QStringLiteral("Etapa"), QStringLiteral("Grupo"),
                 QStringLiteral("Fuerza en anclajes (%1)").arg(unidad(Magnitud::Fuerza)), QStringLiteral("Tendones"),
                 QStringLiteral("Área (mm²)"), QStringLiteral("Tensión inicial (%1)").arg(unidad(Magnitud::Tension)),
                 QStringLiteral("Alargamiento (mm)")}, {}, 1};
  for (const Stage& s : m.stages)
    for (const AdoptedGroup& g : s.adopted)
      fuerzas.filas.push_back({nombreEtapa(s), QString::number(g.group), texto(g.PANC, Magnitud::Fuerza),
                               QString::number(g.NTEND), texto(g.tendonAreaMm2),
                               texto(g.initialStress, Magnitud::TensionAcero), texto(g.elongationMm)});
  // With no adopted group in any stage, the heading is omitted together with the table.
  if (!fuerzas.filas.empty()) {
    mq.apartado(QStringLiteral("Fuerzas, tendones y alargamientos"));
    mq.tabla(fuerzas);
  }

  Tabla checks{{QStringLiteral("Etapa"), QStringLiteral("Comprobación"),
                QStringLiteral("Límite corto plazo (%1)").arg(unidad(Magnitud::Tension)),
                QStringLiteral("Límite largo plazo (%1)").arg(unidad(Magnitud::Tension)), QStringLiteral("Puntos que lo superan"),
                QStringLiteral("Veredicto")}, {}, 2, {5}};
  for (const Stage& s : m.stages) {
    // Walks both checks with the same code, tension first. The pointers lead to members of the
    // stage, so comparing the address is enough to know which one is in hand.
    for (const StressCheck* c : {&s.tensionCheck, &s.compressionCheck}) {
      if (!c->present) continue;
      const bool traccion = c == &s.tensionCheck;
      // When the limits are not known a dash is printed, since the numbers stored beside the flag
      // would otherwise look like real limits.
      const QString corto =
          s.limits.known ? num(traccion ? s.limits.tensionShort : s.limits.compressionShort, Magnitud::Tension) : QStringLiteral("—");
      const QString largo =
          s.limits.known ? num(traccion ? s.limits.tensionLong : s.limits.compressionLong, Magnitud::Tension) : QStringLiteral("—");
      // The rows of a check are the points over the limit, so their count is printed and an empty
      // list is what gives the verdict "Cumple". A check that is not present never gets this far,
      // so it is not taken for one that passed.
      checks.filas.push_back({nombreEtapa(s), traccion ? QStringLiteral("Tracción") : QStringLiteral("Compresión"), corto,
                              largo, QString::number(c->rows.size()),
                              c->rows.empty() ? QStringLiteral("Cumple") : QStringLiteral("No cumple")});
    }
  }
  mq.apartado(QStringLiteral("Comprobación de tensiones"));
  if (checks.filas.empty()) mq.texto(QStringLiteral("El informe no comprueba tensiones (tablero armado u opción sin pretensado)."));
  else mq.tabla(checks);

  Extremo flecha;
  // The place takes the section from the row and adds the name of the column, which tells which of
  // the deflections it is.
  if (const auto f = largestDeflection(m))
    flecha = Extremo{f->value->value, true,
                     lugar(*f->stage, f->row->span, f->row->section) + QStringLiteral(", ") + QString::fromUtf8(f->column)};
  mq.apartado(QStringLiteral("Flecha máxima"));
  // `hay` is set only when largestDeflection found something in this same model, so its result can
  // be read again here. The value goes through texto, as in the stage tables, and not through num.
  if (flecha.hay)
    mq.texto(QStringLiteral("%1 mm (%2)").arg(texto(*largestDeflection(m)->value, Magnitud::Flecha), flecha.donde));
  else mq.texto(QStringLiteral("El informe no da flechas."));
}

// Writes one stage: its diagrams, then the reactions, the adopted forces of each group, the points
// over the stress limits and the deflections. A block without data is skipped with its heading,
// except a stress check that was made and found nothing.
void etapa(Maquetador& mq, const Model& m, const Stage& s, const std::vector<Diagrama>& diagramas) {
  mq.titulo(nombreEtapa(s));
  if (diagramas.empty()) mq.texto(QStringLiteral("El informe no tiene resultados en esta etapa."));
  // Each diagram is 100 mm high, so on an A4 page, with 261 mm between the margins, two fit one
  // above the other.
  for (const Diagrama& d : diagramas) mq.grafico(d.grafico, 100);

  if (s.reactionsPresent && !s.reactions.empty()) {
    const QString f = unidad(Magnitud::Fuerza);
    Tabla t{{QStringLiteral("Hipótesis"), QStringLiteral("Apoyo"), QStringLiteral("Reacción cargas (%1)").arg(f),
             QStringLiteral("Hiperestática pret. (%1)").arg(f), QStringLiteral("Reacción total (%1)").arg(f)}, {}, 2};
    for (const ReactionRow& r : s.reactions)
      t.filas.push_back({QString::number(r.hypothesis), QString::number(r.support), texto(r.loads, Magnitud::Fuerza),
                         texto(r.prestress, Magnitud::Fuerza), texto(r.total, Magnitud::Fuerza)});
    mq.apartado(QStringLiteral("Reacciones en los apoyos"));
    mq.tabla(t);
  }
  // One table for each group, as the heading carries data of the group itself: force, tendons and
  // elongation.
  for (const AdoptedGroup& g : s.adopted) {
    const QString f = unidad(Magnitud::Fuerza);
    Tabla t{{QStringLiteral("Vano"), QStringLiteral("Sección"), QStringLiteral("Dist. origen (m)"),
             QStringLiteral("F. inicial (%1)").arg(f), QStringLiteral("F. final (%1)").arg(f),
             QStringLiteral("F. neutral (%1)").arg(f)}, {}, 2};
    for (const AdoptedForceRow& r : g.rows)
      t.filas.push_back({QString::number(r.span), QString::number(r.section), texto(r.DISTORIGEN),
                         texto(r.FPRETINICIAL, Magnitud::Fuerza), texto(r.FPRETFINAL, Magnitud::Fuerza),
                         texto(r.FNEUTRAL, Magnitud::Fuerza)});
    // Each arg() fills the lowest marker still free, so the calls must keep this order: the group
    // takes %1, the force and its unit together %2 and %3, then the tendons %4 and the elongation
    // %5.
    mq.apartado(QStringLiteral("Grupo %1: fuerza adoptada %2 %3, %4 tendones, alargamiento %5 mm")
                    .arg(g.group).arg(texto(g.PANC, Magnitud::Fuerza), f).arg(g.NTEND).arg(texto(g.elongationMm)));
    mq.tabla(t);
  }
  for (const StressCheck* c : {&s.tensionCheck, &s.compressionCheck}) {
    if (!c->present) continue;
    const bool traccion = c == &s.tensionCheck;
    mq.apartado(traccion ? QStringLiteral("Puntos que superan la tensión máxima de tracción")
                         : QStringLiteral("Puntos que superan la tensión máxima de compresión"));
    // "Ninguno." is written when the check was made and no point exceeds the limit; a check that
    // is not present leaves no heading at all.
    if (c->rows.empty()) {
      mq.texto(QStringLiteral("Ninguno."));
      continue;
    }
    const QString u = unidad(Magnitud::Tension);
    // Columns 4 and 5, the fibre and the term, are words and stay at the left among the numbers.
    Tabla t{{QStringLiteral("Hipótesis"), QStringLiteral("Vano"), QStringLiteral("Sección"), QStringLiteral("Tensión (%1)").arg(u),
             QStringLiteral("Fibra"), QStringLiteral("Plazo"), QStringLiteral("Límite (%1)").arg(u)}, {}, 3, {4, 5}};
    // Fibre, term and limit may be absent in a row, so each is tested before it is read and a dash
    // takes its place.
    for (const Exceedance& x : c->rows)
      t.filas.push_back({QString::number(x.hypothesis), QString::number(x.span), QString::number(x.section),
                         texto(x.stress, Magnitud::Tension),
                         !x.fibre ? QStringLiteral("—") : *x.fibre == Fibre::top ? QStringLiteral("superior") : QStringLiteral("inferior"),
                         !x.term ? QStringLiteral("—") : *x.term == Term::shortTerm ? QStringLiteral("corto") : QStringLiteral("largo"),
                         x.limit ? num(*x.limit, Magnitud::Tension) : QStringLiteral("—")});
    mq.tabla(t);
  }
  if (s.deflections.present && !s.deflections.rows.empty()) {
    Tabla t{{QStringLiteral("Vano"), QStringLiteral("Sección"), QStringLiteral("P. propio"), QStringLiteral("P.P.+C.M."),
             QStringLiteral("Pret. inicial"), QStringLiteral("P.P.+pret."), QStringLiteral("P.P.+C.M.+pret."),
             QStringLiteral("Diferida")}, {}, 2};
    // Passes every deflection through the same magnitude, so that the columns agree with the
    // millimetres in the heading.
    const auto mm = [](const Number& n) { return texto(n, Magnitud::Flecha); };
    for (const DeflectionRow& r : s.deflections.rows)
      t.filas.push_back({QString::number(r.span), QString::number(r.section), mm(r.PESOPROPIO), mm(r.PPCM),
                         mm(r.PRETINICIAL), mm(r.PPPR), mm(r.PPCMPR), mm(r.DIFERIDA)});
    mq.apartado(QStringLiteral("Deformada de la estructura (mm, hacia arriba +)"));
    mq.tabla(t);
  }
  (void)m;
}

// Composes the whole document on the given Maquetador, whether it draws or only counts. It must
// not depend on which of the two it is, because the page total of the first pass is printed by the
// second.
void componer(Maquetador& mq, const Resultados& r) {
  portada(mq, r);
  resumen(mq, *r.modelo);
  // Stages and their diagrams are paired by position. If there are fewer groups of diagrams than
  // stages, the later stages get the empty list, and their tables are still written.
  for (std::size_t i = 0; i < r.modelo->stages.size(); ++i) {
    static const std::vector<Diagrama> ninguno;
    etapa(mq, *r.modelo, r.modelo->stages[i], i < r.etapas.size() ? r.etapas[i].diagramas : ninguno);
  }
  // A report without stages (option 1): what the viewer shows in their place, with the
  // sentence that says what the option computes.
  if (r.modelo->stages.empty())
    for (const DiagramasEtapa& e : r.etapas) {
      mq.titulo(e.nombre);
      for (const Diagrama& d : e.diagramas) {
        // The line breaks of the note become spaces, so the text wraps to the width of the page
        // and not where the window breaks it.
        if (!d.grafico.nota.isEmpty()) mq.texto(QString(d.grafico.nota).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        mq.grafico(d.grafico, 100);
      }
    }
  // Needed at the end: the footer of a page is drawn on leaving it, and no page break follows the
  // last one.
  mq.terminar();
}

}  // namespace

// Returns false with the reason in `error`, which may be null, so every use of it is guarded. The
// steps are: check the model, fix the units, compose in memory, write the file.
bool escribirInforme(const Resultados& original, const QString& archivo, QString* error, const Convenciones& c) {
  if (!original.modelo) {
    if (error) *error = QStringLiteral("no hay resultados que escribir");
    return false;
  }
  // Must come before any composing, since texto, num and unidad read it; both passes then use the
  // same units and the text has the same widths.
  sistema = c.unidades;
  // The caller's results are left untouched: the conventions are applied to the diagrams of this
  // copy.
  Resultados r = original;
  r.etapas = aplicar(original.etapas, c);
  // The PDF is made in memory and then written whole through a new file renamed into
  // place: a link at the name is replaced, never written through, and a write that
  // fails leaves no half-written file (and whatever was there as it was).
  QByteArray datos;
  {
    // The inner block ends the life of the writer and then of the buffer before `datos` is read,
    // so the document is finished by then.
    QBuffer buffer(&datos);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    // No margins on the device: the Maquetador keeps its own inside the full page, and margins
    // here would be added to them.
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    // Set before the Maquetador is built, which takes its dots per millimetre from the device: 300
    // / 25.4 is about 11.8.
    pdf.setResolution(300);
    pdf.setTitle(QStringLiteral("Memoria de cálculo: %1").arg(r.titulo));
    pdf.setCreator(QStringLiteral("kavor-visor " KAVOR_VERSION));
    // A long title is cut to 70 characters, as the footer shares its line with the page number.
    const QString pie = r.titulo.isEmpty() ? QStringLiteral("kavor-visor") : r.titulo.left(70);
    // First the pages are counted, then drawn.
    Maquetador cuenta(pdf, nullptr, 0, pie);
    // Only positions are worked out here, with no painter open on the PDF, so this pass adds no
    // page to it.
    componer(cuenta, r);
    QPainter pintor;
    if (!pintor.begin(&pdf)) {
      if (error) *error = QStringLiteral("no se puede formar el PDF de %1").arg(archivo);
      return false;
    }
    pintor.setRenderHint(QPainter::Antialiasing);
    // Same device and same footer as the counting pass, so the breaks fall in the same places; the
    // total it found is now printed on each page.
    Maquetador dibujo(pdf, &pintor, cuenta.paginas(), pie);
    componer(dibujo, r);
    // Ends the painting while the writer is still alive, which completes the PDF in the buffer.
    pintor.end();
  }
  if (datos.isEmpty()) {
    if (error) *error = QStringLiteral("no se puede formar el PDF de %1").arg(archivo);
    return false;
  }
  QString motivo;
  if (!escribirEntero(archivo, datos, motivo)) {
    if (error) *error = motivo;
    return false;
  }
  return true;
}

}  // namespace visor
