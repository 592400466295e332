#include "visor/diagramas.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QDir>
#include <QFileInfo>

#include "visor/calculo_propio.h"
#include "visor/modelo/reader.h"

namespace visor {

using namespace kavor::modelo;
using graficos::Grafico;
using graficos::LineaHorizontal;
using graficos::LineaVertical;
using graficos::Serie;

namespace {

// Stands for a missing value, and also breaks a polyline where two neighbouring points must not be
// joined (reacciones, flechas).
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const QString kTm = QStringLiteral("T·m");
const QString kT = QStringLiteral("T");
const QString kTm2 = QStringLiteral("T/m²");

// Passing values through here keeps a point in its place even when its number is unreadable, so
// series built side by side stay the same length.
double valor(const Number& n) { return n.ok() ? n.value : kNaN; }

// A chart along the deck: global abscissa in metres, the supports as vertical lines.
Grafico aLoLargo(const Deck& d, const QString& titulo, const QString& magnitud, const QString& unidad) {
  Grafico g;
  g.titulo = titulo;
  g.x = graficos::eje(QStringLiteral("Abscisa"), QStringLiteral("m"));
  g.y = graficos::eje(magnitud, unidad);
  double x = 0;
  // n spans give n + 1 supports, hence the <=. Spans of 30 and 40 m put lines at 0, 30 and 70.
  for (std::size_t j = 0; j <= d.spans.size(); ++j) {
    LineaVertical apoyo;
    apoyo.x = x;
    apoyo.color = QColor(170, 170, 170);
    g.verticales.push_back(apoyo);
    if (j < d.spans.size()) {
      // Without this length the position of every later support is unknown, so the lines stop at
      // the start of the unreadable span.
      if (!d.spans[j].LUZ.ok()) break;
      x += d.spans[j].LUZ.value;
    }
  }
  // The zero line, which belongs to each chart begun here; fuerzaPretensado takes it out again.
  g.horizontales.push_back({QString(), 0.0, QColor(60, 60, 60), false});
  return g;
}

// The values of a row (every fifth section of span `vano`) as points along the deck.
void anadirFila(std::vector<QPointF>& puntos, const Deck& d, int vano, const Row& fila, double factor = 1.0) {
  for (std::size_t k = 0; k < fila.size(); ++k) {
    // The index in a row is not a section number: rowSection gives the control section that the
    // k-th printed value belongs to.
    const double x = d.globalAbscissa(vano, rowSection(int(k)));
    puntos.emplace_back(x, valor(fila[k]) * factor);
  }
}

// The points of a column of SECCIONES.TXT along the deck in one stage: every control
// section of every span, a gap where the file holds none ("-": a section not built, a
// span not completed) so that no line joins across it. Empty when the model has no
// values of every section, or none of that column in the stage.
std::vector<QPointF> todasLasSecciones(const Model& m, int etapa, const std::string& columna, double factor = 1.0) {
  std::vector<QPointF> puntos;
  if (!m.sections.present) return puntos;
  int vano = 0, seccion = 0;
  for (const SectionPoint& p : m.sections.along(etapa, columna)) {
    const bool sigue = (p.span == vano && p.section == seccion + 1) || (p.span == vano + 1 && p.section == 1);
    if (!puntos.empty() && !sigue) puntos.emplace_back(kNaN, kNaN);
    puntos.emplace_back(p.x, static_cast<double>(p.value) * factor);
    vano = p.span;
    seccion = p.section;
  }
  return puntos;
}

// Whether the diagrams of a stage take every control section: the model has the values
// of every section for it. A diagram drawn from the report's rows says so on the chart.
bool conTodasLasSecciones(const Model& m, int etapa) {
  return m.sections.present && m.sections.column("X") >= 0 && !m.sections.along(etapa, "X").empty();
}
// The place k of a tendon group in SECCIONES.TXT (columns G<k>, E<k>, ...) in one
// stage: the groups lie by their place in the stage's list. Empty when none holds it.
std::string lugarDelGrupo(const Model& m, int etapa, int grupo) {
  for (int k = 1;; ++k) {
    const std::string columna = "G" + std::to_string(k);
    if (m.sections.column(columna) < 0) return std::string();
    const auto g = m.sections.along(etapa, columna);
    if (!g.empty() && g.front().value == static_cast<float>(grupo)) return std::to_string(k);
  }
}

// The largest and smallest moments and shears of hypothesis h at every section: the
// columns M<h>, M<h>MIN, V<h>, V<h>MIN, or with `hiperestaticos` "H" MH<h>, ... .
void hipotesisEnTodasLasSecciones(const Model& m, int etapa, int h, const std::string& hiperestaticos,
                                  std::vector<QPointF>& mmax, std::vector<QPointF>& mmin, std::vector<QPointF>& qmax,
                                  std::vector<QPointF>& qmin) {
  const std::string hs = std::to_string(h);
  mmax = todasLasSecciones(m, etapa, "M" + hiperestaticos + hs);
  mmin = todasLasSecciones(m, etapa, "M" + hiperestaticos + hs + "MIN");
  qmax = todasLasSecciones(m, etapa, "V" + hiperestaticos + hs);
  qmin = todasLasSecciones(m, etapa, "V" + hiperestaticos + hs + "MIN");
}

void notaSeccionesInforme(Grafico& g) {
  g.titulo += QStringLiteral(" (dibujado en las secciones del informe)");
}

// Compares ordinates only, in order; the abscissas are left out. Two NaN count as equal here,
// although == says otherwise, because a value unreadable in both series is no difference between
// them.
bool iguales(const std::vector<QPointF>& a, const std::vector<QPointF>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!(a[i].y() == b[i].y() || (std::isnan(a[i].y()) && std::isnan(b[i].y())))) return false;
  return true;
}

// Support lines and horizontal lines do not count, since aLoLargo adds them even to a chart
// without data. One finite point is enough, and so is a band with an outline.
bool conDatos(const Grafico& g) {
  for (const Serie& s : g.series)
    for (QPointF p : s.puntos)
      if (std::isfinite(p.x()) && std::isfinite(p.y())) return true;
  for (const auto& b : g.bandas)
    if (!b.superior.empty()) return true;
  return false;
}

// A pair of series max/min of one hypothesis; the min is left out where it repeats
// the max (hypotheses without live loads).
void parMaxMin(Grafico& g, const QString& nombre, std::vector<QPointF> max, std::vector<QPointF> min, QColor color) {
  // The comparison has to come before the two vectors are moved into their series. When they
  // match, the single curve carries the plain name, H1 say, instead of "H1 máx.".
  const bool unica = iguales(max, min);
  Serie smax = graficos::linea(unica ? nombre : nombre + QStringLiteral(" máx."), std::move(max), color);
  g.series.push_back(smax);
  if (!unica) {
    Serie smin = graficos::linea(nombre + QStringLiteral(" mín."), std::move(min), color);
    smin.discontinua = true;
    g.series.push_back(smin);
  }
}

QColor colorHipotesis(int h) {
  static const QColor c[] = {QColor(31, 90, 180), QColor(214, 96, 20), QColor(30, 140, 60),
                             QColor(160, 40, 150), QColor(20, 150, 160), QColor(140, 100, 30)};
  // Hypotheses 1 to 6 have a colour each; the clamp gives 7 and above the sixth, and numbers below
  // 1 the first, so the index stays inside the table.
  return c[std::clamp(h - 1, 0, 5)];
}

// The palette's colours by load case, PP first.
QColor colorCaso(int i) {
  static const QColor c[] = {QColor(31, 90, 180),  QColor(214, 96, 20), QColor(30, 140, 60), QColor(160, 40, 150),
                             QColor(20, 150, 160), QColor(140, 100, 30), QColor(90, 90, 90)};
  return c[std::clamp(i, 0, 6)];
}

void esfuerzosServicio(const Model& m, const Stage& e, std::vector<Diagrama>& salida) {
  if (!e.service.present || e.service.spans.empty()) return;
  int maxHip = 0;
  for (const ServiceSpan& s : e.service.spans)
    for (const ServiceRow& r : s.rows) maxHip = std::max(maxHip, r.hypothesis);
  const bool todas = conTodasLasSecciones(m, e.number);
  Grafico mom = aLoLargo(m.deck, QStringLiteral("Momentos flectores por hipótesis"), QStringLiteral("Momento flector"), kTm);
  Grafico cor = aLoLargo(m.deck, QStringLiteral("Cortantes por hipótesis"), QStringLiteral("Cortante"), kT);
  for (int h = 1; h <= maxHip; ++h) {
    std::vector<QPointF> mmax, mmin, qmax, qmin;
    for (const ServiceSpan& s : e.service.spans) {
      for (const ServiceRow& r : s.rows) {
        if (r.hypothesis != h) continue;
        const double x = m.deck.globalAbscissa(s.span, r.section);
        mmax.emplace_back(x, valor(r.MOMMAX));
        mmin.emplace_back(x, valor(r.MOMMIN));
        qmax.emplace_back(x, valor(r.CORTMAX));
        qmin.emplace_back(x, valor(r.CORTMIN));
      }
    }
    if (mmax.empty()) continue;
    if (todas) hipotesisEnTodasLasSecciones(m, e.number, h, "", mmax, mmin, qmax, qmin);
    const QString nombre = QStringLiteral("H%1").arg(h);
    parMaxMin(mom, nombre, mmax, mmin, colorHipotesis(h));
    parMaxMin(cor, nombre, qmax, qmin, colorHipotesis(h));
  }
  if (!todas) {
    notaSeccionesInforme(mom);
    notaSeccionesInforme(cor);
  }
  if (conDatos(mom)) salida.push_back({QStringLiteral("momentos"), mom});
  if (conDatos(cor)) salida.push_back({QStringLiteral("cortantes"), cor});
}

void esfuerzosConHiperestaticos(const Model& m, const Stage& e, std::vector<Diagrama>& salida) {
  if (!e.hyperServicePresent || e.hyperService.empty()) return;
  const bool todas = conTodasLasSecciones(m, e.number);
  Grafico mom = aLoLargo(m.deck, QStringLiteral("Momentos con hiperestáticos de pretensado"),
                         QStringLiteral("Momento flector"), kTm);
  Grafico cor = aLoLargo(m.deck, QStringLiteral("Cortantes con hiperestáticos de pretensado"),
                         QStringLiteral("Cortante"), kT);
  int maxHip = 0;
  for (const HyperServiceSpan& s : e.hyperService)
    for (const HyperServiceRows& h : s.hypotheses) maxHip = std::max(maxHip, h.hypothesis);
  for (int h = 1; h <= maxHip; ++h) {
    std::vector<QPointF> mmax, mmin, qmax, qmin;
    for (const HyperServiceSpan& s : e.hyperService)
      for (const HyperServiceRows& r : s.hypotheses) {
        if (r.hypothesis != h) continue;
        anadirFila(mmax, m.deck, s.span, r.MMX);
        anadirFila(mmin, m.deck, s.span, r.MMN);
        anadirFila(qmax, m.deck, s.span, r.QMX);
        anadirFila(qmin, m.deck, s.span, r.QMN);
      }
    if (mmax.empty()) continue;
    if (todas) hipotesisEnTodasLasSecciones(m, e.number, h, "H", mmax, mmin, qmax, qmin);
    const QString nombre = QStringLiteral("H%1").arg(h);
    parMaxMin(mom, nombre, mmax, mmin, colorHipotesis(h));
    parMaxMin(cor, nombre, qmax, qmin, colorHipotesis(h));
  }
  if (!todas) {
    notaSeccionesInforme(mom);
    notaSeccionesInforme(cor);
  }
  if (conDatos(mom)) salida.push_back({QStringLiteral("momentos-hiperestaticos"), mom});
  if (conDatos(cor)) salida.push_back({QStringLiteral("cortantes-hiperestaticos"), cor});
}

void envolventes(const Model& m, const Stage& e, std::vector<Diagrama>& salida) {
  if (!(e.vehicle.present || e.uniformLoad.present)) return;
  Grafico mom = aLoLargo(m.deck, QStringLiteral("Envolventes de sobrecarga y carro: momentos"),
                         QStringLiteral("Momento flector"), kTm);
  Grafico cor = aLoLargo(m.deck, QStringLiteral("Envolventes de sobrecarga y carro: cortantes"),
                         QStringLiteral("Cortante"), kT);
  const bool todas = conTodasLasSecciones(m, e.number);
  auto anadir = [&](const Envelope& env, const QString& nombre, QColor color, const std::string& caso) {
    if (!env.present) return;
    std::vector<QPointF> mp, mn, qp, qn;
    if (todas) {
      mp = todasLasSecciones(m, e.number, "M" + caso + "+");
      mn = todasLasSecciones(m, e.number, "M" + caso + "-");
      qp = todasLasSecciones(m, e.number, "V" + caso + "+");
      qn = todasLasSecciones(m, e.number, "V" + caso + "-");
    } else {
      for (const EnvelopeSpan& s : env.spans) {
        anadirFila(mp, m.deck, s.span, s.MPOS);
        anadirFila(mn, m.deck, s.span, s.MNEG);
        anadirFila(qp, m.deck, s.span, s.QPOS);
        anadirFila(qn, m.deck, s.span, s.QNEG);
      }
    }
    mom.series.push_back(graficos::linea(nombre + QStringLiteral(" M+"), mp, color));
    Serie s = graficos::linea(nombre + QStringLiteral(" M−"), mn, color);
    s.discontinua = true;
    mom.series.push_back(s);
    cor.series.push_back(graficos::linea(nombre + QStringLiteral(" Q+"), qp, color));
    s = graficos::linea(nombre + QStringLiteral(" Q−"), qn, color);
    s.discontinua = true;
    cor.series.push_back(s);
  };
  anadir(e.uniformLoad, QStringLiteral("Sobrecarga"), QColor(30, 140, 60), "SC");
  anadir(e.vehicle, QStringLiteral("Carro"), QColor(160, 40, 150), "CARRO");
  if (!todas) {
    notaSeccionesInforme(mom);
    notaSeccionesInforme(cor);
  }
  if (conDatos(mom)) salida.push_back({QStringLiteral("envolventes-momentos"), mom});
  if (conDatos(cor)) salida.push_back({QStringLiteral("envolventes-cortantes"), cor});
}

// The moments of each load case. In the final situation those of MOMENTAC.TXT, which
// holds the last stage slot run at every control section, accumulated, in T·m × 10.
// In a construction stage, when the model has the values at every section, what the
// stage adds to each case, moments and shears. A case that is zero all along (the live
// loads during construction) is left out.
void momentosPorCaso(const Model& m, const Stage& e, std::vector<Diagrama>& salida) {
  const Stage* ultima = m.stages.empty() ? nullptr : &m.stages.back();
  const bool momentac = e.final && ultima == &e && !m.tables.momentac.rows.empty();
  const bool todas = !momentac && !e.final && conTodasLasSecciones(m, e.number);
  if (!todas && !momentac) return;
  Grafico g = aLoLargo(m.deck,
                       todas ? QStringLiteral("Momentos por caso de carga en la etapa")
                             : QStringLiteral("Momentos por caso de carga y envolventes"),
                       QStringLiteral("Momento flector"), kTm);
  Grafico cor = aLoLargo(m.deck, QStringLiteral("Cortantes por caso de carga en la etapa"),
                         QStringLiteral("Cortante"), kT);
  // Each case its own line as well as its colour, so that print in grey tells them apart.
  struct Caso {
    QString nombre;
    Number MomentacRow::*campo;
    const char* columna;  // in SECCIONES.TXT, after "M" or "V"
    Qt::PenStyle estilo;
  };
  const Caso casos[] = {{QStringLiteral("PP"), &MomentacRow::PP, "PP", Qt::SolidLine},
                        {QStringLiteral("CM"), &MomentacRow::CM, "CM", Qt::DashDotLine},
                        {QStringLiteral("T"), &MomentacRow::T, "T", Qt::DotLine},
                        {QStringLiteral("SC+"), &MomentacRow::SCpos, "SC+", Qt::SolidLine},
                        {QStringLiteral("SC-"), &MomentacRow::SCneg, "SC-", Qt::DashLine},
                        {QStringLiteral("Carro+"), &MomentacRow::CarroPos, "CARRO+", Qt::DashDotDotLine},
                        {QStringLiteral("Carro-"), &MomentacRow::CarroNeg, "CARRO-", Qt::DashLine}};
  auto anadir = [](Grafico& grafico, const Caso& c, std::vector<QPointF> puntos) {
    bool cero = true;
    for (QPointF p : puntos) cero = cero && !(std::isfinite(p.y()) && p.y() != 0.0);
    if (cero) return;
    Serie s = graficos::linea(c.nombre, std::move(puntos));
    s.estilo = c.estilo;
    grafico.series.push_back(s);
  };
  // The colours follow the case, not its place among those drawn.
  int i = 0;
  for (const Caso& c : casos) {
    std::vector<QPointF> puntos;
    if (todas) {
      puntos = todasLasSecciones(m, e.number, std::string("M") + c.columna);
      anadir(cor, c, todasLasSecciones(m, e.number, std::string("V") + c.columna));
    } else {
      for (const MomentacRow& r : m.tables.momentac.rows)
        puntos.emplace_back(m.deck.globalAbscissa(r.span, r.section), valor(r.*c.campo) / 10.0);
    }
    anadir(g, c, std::move(puntos));
    for (Grafico* x : {&g, &cor})
      if (!x->series.empty() && x->series.back().nombre == c.nombre) x->series.back().color = colorCaso(i);
    ++i;
  }
  if (conDatos(g)) salida.push_back({QStringLiteral("momentos-casos"), g});
  if (conDatos(cor)) salida.push_back({QStringLiteral("cortantes-casos"), cor});
}

void reacciones(const Model& m, const Stage& e, std::vector<Diagrama>& salida) {
  if (!e.reactionsPresent || e.reactions.empty()) return;
  Grafico g = aLoLargo(m.deck, QStringLiteral("Reacciones en los apoyos"), QStringLiteral("Reacción total"), kT);
  int maxHip = 0;
  for (const ReactionRow& r : e.reactions) maxHip = std::max(maxHip, r.hypothesis);
  const double longitud = m.deck.globalAbscissa(int(m.deck.spans.size()), m.deck.NSCON);
  const double separacion = std::isfinite(longitud) && longitud > 0 ? longitud * 0.006 : 0.1;
  for (int h = 1; h <= maxHip; ++h) {
    std::vector<QPointF> tallos, cabezas;
    for (const ReactionRow& r : e.reactions) {
      if (r.hypothesis != h) continue;
      // Support m lies at the start of span m (the last one at the end of the deck).
      double x = r.support <= int(m.deck.spans.size()) ? m.deck.globalAbscissa(r.support, 1)
                                                       : m.deck.globalAbscissa(r.support - 1, m.deck.NSCON);
      tallos.emplace_back(x, 0.0);
      tallos.emplace_back(x, valor(r.total));
      tallos.emplace_back(kNaN, kNaN);
      cabezas.emplace_back(x, valor(r.total));
    }
    // The hypotheses side by side around the support; their values belong to it.
    const double lado = (h - (maxHip + 1) / 2.0) * separacion;
    Serie t = graficos::linea(QString(), tallos, colorHipotesis(h));
    t.ancho = 3;
    t.enExtremos = false;  // the stems start at zero; the heads carry the values
    t.desplazamiento = lado;
    g.series.push_back(t);
    Serie c = graficos::marcas(QStringLiteral("H%1").arg(h), cabezas, colorHipotesis(h));
    c.desplazamiento = lado;
    g.series.push_back(c);
  }
  if (conDatos(g)) salida.push_back({QStringLiteral("reacciones"), g});
}

// Depth of the deck at every control section: from GEOM.TXT, else from the section
// type of each segment.
std::vector<QPointF> cantos(const Model& m) {
  std::vector<QPointF> c;
  for (const GeomRow& r : m.tables.geom) {
    if (!r.VSUP.ok() || !r.VINF.ok()) continue;
    // The two distances are added by size, so the sign of VINF does not matter: 0.5 and -0.8 give
    // a depth of 1.3.
    c.emplace_back(m.deck.globalAbscissa(r.span, r.section), r.VSUP.value + std::fabs(r.VINF.value));
  }
  // A single usable row of the table rules out the segments; the two sources are not mixed.
  if (!c.empty()) return c;
  for (const Segment& s : m.deck.segments) {
    // The search does not stop at a match, so the last type with that number wins. A segment whose
    // type is not found, or has no readable depth, is left out.
    const SectionType* tipo = nullptr;
    for (const SectionType& t : m.deck.sectionTypes)
      if (t.number == s.type) tipo = &t;
    if (!tipo || !tipo->CANTO.ok() || !s.xStart.ok() || !s.xEnd.ok()) continue;
    const double origen = m.deck.globalAbscissa(s.span, 1);
    // Segment ends are measured from the start of their span. Two points of equal depth make each
    // segment flat, and a change of type between neighbours shows as a step.
    c.emplace_back(origen + s.xStart.value, tipo->CANTO.value);
    c.emplace_back(origen + s.xEnd.value, tipo->CANTO.value);
  }
  return c;
}

// Level of a tendon (from the top fibre, upward positive) at local abscissa x of one
// span's layout: up to four parabolic arcs with horizontal tangents at the start, the
// low point and the end.
double nivelTendon(const TendonLayoutSpan& t, double x) {
  const double xi = valor(t.XINIC), e0 = valor(t.EXORIG), em = valor(t.EXMIN), ef = valor(t.EXFIN);
  // Lengths are taken from the start of the tendon in this span, so the start lies at u = 0 in the
  // formulas below.
  const double ua = valor(t.XINF1) - xi, um = valor(t.XMIN) - xi, ub = valor(t.XINF2) - xi, uf = valor(t.XFIN) - xi;
  const double u = x - xi;
  double e = kNaN;
  // The test on ua avoids a division by zero when the first arc has no length; the second arc then
  // begins at e0 by itself. The other three conditions guard their arcs likewise. At a shared end
  // the later arc overwrites the same level.
  if (ua != 0 && u >= 0 && u <= ua) e = e0 + (em - e0) / (um * ua) * u * u;
  if (um != ua && u >= ua && u <= um) e = em + (em - e0) / (um * (ua - um)) * (u - um) * (u - um);
  if (ub != um && u >= um && u <= ub) e = em + (ef - em) / ((uf - um) * (ub - um)) * (u - um) * (u - um);
  if (ub != uf && u >= ub && u <= uf) e = ef + (ef - em) / ((uf - um) * (ub - uf)) * (u - uf) * (u - uf);
  // Outside the four arcs e is still NaN, and unreadable data also end as NaN, so such a point has
  // no level instead of a false one.
  return std::isfinite(e) ? e : kNaN;
}

// The depth at an abscissa from the outline: that of its nearest section.
double cantoEn(const std::vector<QPointF>& c, double x) {
  double canto = kNaN, mejor = 1e300;
  for (QPointF p : c)
    if (std::fabs(p.x() - x) < mejor) mejor = std::fabs(p.x() - x), canto = p.y();
  return canto;
}

// Whether the deck at global abscissa x is cast by stage e: a phase of that stage or
// an earlier one covers it (the final situation has all of it). Without the phases in
// the report, all of it.
bool construido(const Model& m, const Stage& e, double x) {
  if (e.final || m.deck.phases.empty()) return true;
  for (const Phase& f : m.deck.phases)
    if (f.stage <= e.number && f.XIFASE.ok() && f.XFFASE.ok() && x >= f.XIFASE.value - 1e-4 && x <= f.XFFASE.value + 1e-4)
      return true;
  return false;
}

// The elevation of the part of the deck built in the stage (its outline from the
// depths), its supports under the soffit, and the axis running over the whole deck.
void contornoConstruido(const Model& m, const Stage& e, const std::vector<QPointF>& c, Grafico& g) {
  graficos::Banda tablero;
  tablero.nombre = QStringLiteral("Tablero construido");
  for (QPointF p : c) {
    if (!construido(m, e, p.x())) continue;
    tablero.superior.emplace_back(p.x(), 0.0);
    tablero.inferior.emplace_back(p.x(), -p.y());
  }
  if (!tablero.superior.empty()) g.bandas.push_back(tablero);
  std::vector<QPointF> apoyos;
  double x = 0;
  for (std::size_t j = 0; j <= m.deck.spans.size(); ++j) {
    if (construido(m, e, x)) {
      const double canto = cantoEn(c, x);
      apoyos.emplace_back(x, std::isfinite(canto) ? -canto : 0.0);
    }
    if (j == m.deck.spans.size() || !m.deck.spans[j].LUZ.ok()) break;
    x += m.deck.spans[j].LUZ.value;
  }
  if (!apoyos.empty()) {
    Serie s = graficos::marcas(QStringLiteral("Apoyos"), std::move(apoyos), QColor(70, 70, 70), Serie::Forma::Triangulo);
    s.tamano = 12;
    s.enExtremos = false;
    g.series.push_back(s);
  }
  if (x > 0) {
    g.x.minimo = 0.0;
    g.x.maximo = x;
  }
}

void trazado(const Model& m, const Stage& e, std::vector<Diagrama>& salida) {
  if (e.layout.empty() && e.friction.groups.empty()) return;
  Grafico g;
  g.titulo = QStringLiteral("Trazado de los tendones en alzado");
  g.x = graficos::eje(QStringLiteral("Abscisa"), QStringLiteral("m"));
  g.y = graficos::eje(QStringLiteral("Cota desde la fibra superior"), QStringLiteral("m"));
  const std::vector<QPointF> c = cantos(m);
  contornoConstruido(m, e, c, g);
  for (const TendonLayout& t : e.layout) {
    std::vector<QPointF> puntos;
    for (const TendonLayoutSpan& s : t.spans) {
      if (!s.XINIC.ok() || !s.XFIN.ok()) continue;
      const double origen = m.deck.globalAbscissa(s.span, 1);
      const int pasos = 60;
      for (int k = 0; k <= pasos; ++k) {
        const double x = s.XINIC.value + (s.XFIN.value - s.XINIC.value) * k / pasos;
        puntos.emplace_back(origen + x, nivelTendon(s, x));
      }
    }
    Serie linea = graficos::linea(QStringLiteral("Grupo %1").arg(t.group), std::move(puntos));
    linea.ancho = 2;
    g.series.push_back(linea);
  }
  // The levels of the tendons the engine worked with, as a check of the drawn profile:
  // at every section, from the eccentricity and the top fibre's distance to the centroid
  // (GEOM.TXT); else the heights above the soffit the report lists at every fifth one.
  const bool todas = conTodasLasSecciones(m, e.number) && !m.tables.geom.empty();
  for (const FrictionGroup& f : e.friction.groups) {
    std::vector<QPointF> puntos;
    const std::string lugar = todas ? lugarDelGrupo(m, e.number, f.group) : std::string();
    for (const SectionPoint& p : lugar.empty() ? std::vector<SectionPoint>{} : m.sections.along(e.number, "E" + lugar)) {
      for (const GeomRow& r : m.tables.geom)
        if (r.span == p.span && r.section == p.section && r.VSUP.ok()) puntos.emplace_back(p.x, p.value - r.VSUP.value);
    }
    for (const FrictionSpan& s : f.spans) {
      if (!lugar.empty()) break;
      const double origen = m.deck.globalAbscissa(s.span, 1);
      for (std::size_t k = 0; k < s.DFONDO.size() && k < s.ABSCISA.size(); ++k) {
        // Sections the tendon does not reach are printed with zeros, force ratio 0.
        if (k >= s.FPRET.size() || !(valor(s.FPRET[k]) > 0.0)) continue;
        const double x = origen + valor(s.ABSCISA[k]);
        puntos.emplace_back(x, valor(s.DFONDO[k]) - cantoEn(c, x));
      }
    }
    Serie puntosSerie = graficos::marcas(e.layout.empty() ? QStringLiteral("Grupo %1").arg(f.group) : QString(),
                                         std::move(puntos), QColor(40, 40, 40), Serie::Forma::Circulo);
    puntosSerie.tamano = lugar.empty() ? 6 : 3;  // every section: small, not to hide the curve
    g.series.push_back(puntosSerie);
  }
  if (conDatos(g)) salida.push_back({QStringLiteral("trazado"), g});
}

void fuerzaPretensado(const Model& m, const Stage& e, std::vector<Diagrama>& salida) {
  if (!e.adoptedPresent || e.adopted.empty()) return;
  Grafico g = aLoLargo(m.deck, QStringLiteral("Fuerza de pretensado a lo largo de los tendones"),
                       QStringLiteral("Fuerza"), kT);
  g.horizontales.clear();
  const bool todas = conTodasLasSecciones(m, e.number);
  int i = 0;
  for (const AdoptedGroup& grupo : e.adopted) {
    std::vector<QPointF> inicial, final;
    const std::string lugar = todas ? lugarDelGrupo(m, e.number, grupo.group) : std::string();
    if (!lugar.empty()) {
      inicial = todasLasSecciones(m, e.number, "PI" + lugar);
      final = todasLasSecciones(m, e.number, "PF" + lugar);
    } else {
      for (const AdoptedForceRow& r : grupo.rows) {
        const double x = m.deck.globalAbscissa(r.span, 1) + valor(r.DISTORIGEN);
        inicial.emplace_back(x, valor(r.FPRETINICIAL));
        final.emplace_back(x, valor(r.FPRETFINAL));
      }
    }
    const QColor color = colorHipotesis(1 + i++ % 6);
    g.series.push_back(graficos::linea(QStringLiteral("Grupo %1 inicial").arg(grupo.group), inicial, color));
    Serie f = graficos::linea(QStringLiteral("Grupo %1 final").arg(grupo.group), final, color);
    f.discontinua = true;
    g.series.push_back(f);
  }
  if (!todas) notaSeccionesInforme(g);
  if (conDatos(g)) salida.push_back({QStringLiteral("fuerza"), g});
}

void tensiones(const Model& m, const Stage& e, std::vector<Diagrama>& salida) {
  if (!e.stressesPresent) return;
  const bool todas = conTodasLasSecciones(m, e.number);
  for (const StressHypothesis& h : e.stresses) {
    Grafico g = aLoLargo(m.deck, QStringLiteral("Tensiones en las fibras, hipótesis %1").arg(h.hypothesis),
                         QStringLiteral("Tensión (tracción +)"), kTm2);
    if (!todas) notaSeccionesInforme(g);
    struct Fibra {
      QString nombre;
      Row StressSpan::*fila;
      QColor color;
      bool diferida;
      const char* columna;  // in SECCIONES.TXT, before the hypothesis' number
    };
    const Fibra fibras[] = {{QStringLiteral("Sup. corto"), &StressSpan::SUPINS, QColor(31, 90, 180), false, "SSI"},
                            {QStringLiteral("Inf. corto"), &StressSpan::INFINS, QColor(214, 96, 20), false, "SII"},
                            {QStringLiteral("Sup. largo"), &StressSpan::SUPDIF, QColor(31, 90, 180), true, "SSD"},
                            {QStringLiteral("Inf. largo"), &StressSpan::INFDIF, QColor(214, 96, 20), true, "SID"}};
    for (const Fibra& f : fibras) {
      std::vector<QPointF> maximos, minimos;
      if (todas) {
        const std::string columna = f.columna + std::to_string(h.hypothesis);
        maximos = todasLasSecciones(m, e.number, columna);
        minimos = todasLasSecciones(m, e.number, columna + "MIN");
      } else {
        for (const StressSpan& s : h.maxima) anadirFila(maximos, m.deck, s.span, s.*f.fila);
        for (const StressSpan& s : h.minima) anadirFila(minimos, m.deck, s.span, s.*f.fila);
      }
      Serie smax = graficos::linea(f.nombre, std::move(maximos), f.color);
      smax.discontinua = f.diferida;
      smax.ancho = 2;
      smax.grupo = f.nombre;
      g.series.push_back(smax);
      if (!iguales(g.series.back().puntos, minimos) && !minimos.empty()) {
        Serie smin = graficos::linea(f.nombre + QStringLiteral(" (M mín.)"), std::move(minimos), f.color.lighter(150));
        smin.estilo = f.diferida ? Qt::DashDotDotLine : Qt::DotLine;
        smin.ancho = 1.2;
        smin.grupo = f.nombre;
        g.series.push_back(smin);
      }
    }
    if (e.limits.known) {
      const StressLimits& l = e.limits;
      const QColor rojo(200, 30, 30), azul(40, 40, 160);
      if (l.tensionShort == l.tensionLong) {
        g.horizontales.push_back({QStringLiteral("Límite tracción"), l.tensionShort, rojo, true});
      } else {
        g.horizontales.push_back({QStringLiteral("Tracción, corto"), l.tensionShort, rojo, true});
        g.horizontales.push_back({QStringLiteral("Tracción, largo"), l.tensionLong, rojo.darker(140), true});
      }
      if (l.compressionShort == l.compressionLong) {
        g.horizontales.push_back({QStringLiteral("Límite compresión"), l.compressionShort, azul, true});
      } else {
        g.horizontales.push_back({QStringLiteral("Compresión, corto"), l.compressionShort, azul, true});
        g.horizontales.push_back({QStringLiteral("Compresión, largo"), l.compressionLong, azul.darker(140), true});
      }
    }
    for (const StressCheck* c : {&e.tensionCheck, &e.compressionCheck}) {
      std::vector<QPointF> puntos;
      for (const Exceedance& x : c->rows)
        if (x.hypothesis == h.hypothesis) puntos.emplace_back(m.deck.globalAbscissa(x.span, x.section), valor(x.stress));
      if (puntos.empty()) continue;
      const bool traccion = c == &e.tensionCheck;
      const QString nombre = (traccion ? QStringLiteral("Sobre tracción (%1)") : QStringLiteral("Sobre compresión (%1)"))
                                 .arg(puntos.size());
      Serie s = graficos::marcas(nombre, std::move(puntos), traccion ? QColor(230, 0, 0) : QColor(0, 0, 220),
          traccion ? Serie::Forma::Triangulo : Serie::Forma::Cuadrado);
      s.tamano = 9;
      g.series.push_back(s);
    }
    if (conDatos(g)) salida.push_back({QStringLiteral("tensiones-h%1").arg(h.hypothesis), g});
  }
}

void flechas(const Model& m, const Stage& e, std::vector<Diagrama>& salida) {
  if (!e.deflections.present || e.deflections.rows.empty()) return;
  Grafico g = aLoLargo(m.deck, QStringLiteral("Flechas"), QStringLiteral("Flecha (hacia arriba +)"), QStringLiteral("mm"));
  struct Columna {
    QString nombre;
    Number DeflectionRow::*campo;
    const char* columna;  // in SECCIONES.TXT
    Qt::PenStyle estilo;
  };
  const bool todas = conTodasLasSecciones(m, e.number);
  if (!todas) notaSeccionesInforme(g);
  const bool armado = m.deck.CLASE == 0 && m.deck.reinforced;
  std::vector<Columna> columnas = {{QStringLiteral("Peso propio"), &DeflectionRow::PESOPROPIO, "FPP", Qt::SolidLine},
                                   {QStringLiteral("P.P. + C. muerta"), &DeflectionRow::PPCM, "FPPCM", Qt::DashLine}};
  if (!armado) {
    columnas.push_back({QStringLiteral("Pretensado inicial"), &DeflectionRow::PRETINICIAL, "FPI", Qt::DotLine});
    columnas.push_back({QStringLiteral("P.P. + pret. inicial"), &DeflectionRow::PPPR, "FPPPI", Qt::DashDotLine});
    columnas.push_back(
        {QStringLiteral("P.P. + C.M. + pret. inicial"), &DeflectionRow::PPCMPR, "FPPCMPI", Qt::DashDotDotLine});
  }
  columnas.push_back({QStringLiteral("Flecha diferida"), &DeflectionRow::DIFERIDA, "FDIF", Qt::SolidLine});
  for (const Columna& c : columnas) {
    std::vector<QPointF> puntos;
    if (todas) puntos = todasLasSecciones(m, e.number, c.columna, 1000.0);
    int vano = -1;
    for (const DeflectionRow& r : e.deflections.rows) {
      if (todas) break;
      // The rows cover only the spans completed by this stage: a gap between them.
      if (vano != -1 && r.span != vano && r.span != vano + 1) puntos.emplace_back(kNaN, kNaN);
      vano = r.span;
      puntos.emplace_back(m.deck.globalAbscissa(r.span, r.section), valor(r.*c.campo) * 1000.0);
    }
    Serie s = graficos::linea(c.nombre, std::move(puntos));
    s.estilo = c.estilo;
    if (c.campo == &DeflectionRow::DIFERIDA) s.ancho = 2.5;  // the one checked against the limits
    g.series.push_back(s);
  }
  if (conDatos(g)) salida.push_back({QStringLiteral("flechas"), g});
}

void esfuerzosCalculo(const Model& m, const Stage& e, std::vector<Diagrama>& salida) {
  if (!e.design.present || e.design.spans.empty()) return;
  Grafico mom = aLoLargo(m.deck, QStringLiteral("Momentos de cálculo en rotura"), QStringLiteral("Md"), kTm);
  Grafico cor = aLoLargo(m.deck, QStringLiteral("Cortantes de cálculo en rotura"), QStringLiteral("Qd"), kT);
  std::vector<QPointF> mp, mn, qp, qn;
  if (conTodasLasSecciones(m, e.number)) {
    mp = todasLasSecciones(m, e.number, "MDPOS");
    mn = todasLasSecciones(m, e.number, "MDNEG");
    qp = todasLasSecciones(m, e.number, "QDPOS");
    qn = todasLasSecciones(m, e.number, "QDNEG");
  } else {
    notaSeccionesInforme(mom);
    notaSeccionesInforme(cor);
    for (const DesignSpan& s : e.design.spans) {
      anadirFila(mp, m.deck, s.span, s.MdPOS);
      anadirFila(mn, m.deck, s.span, s.MdNEG);
      anadirFila(qp, m.deck, s.span, s.QdPOS);
      anadirFila(qn, m.deck, s.span, s.QdNEG);
    }
  }
  mom.series.push_back(graficos::linea(QStringLiteral("Md positivo"), mp, QColor(31, 90, 180)));
  mom.series.push_back(graficos::linea(QStringLiteral("Md negativo"), mn, QColor(200, 30, 30)));
  cor.series.push_back(graficos::linea(QStringLiteral("Qd positivo"), qp, QColor(31, 90, 180)));
  cor.series.push_back(graficos::linea(QStringLiteral("Qd negativo"), qn, QColor(200, 30, 30)));
  if (conDatos(mom)) salida.push_back({QStringLiteral("calculo-momentos"), mom});
  if (conDatos(cor)) salida.push_back({QStringLiteral("calculo-cortantes"), cor});
}

// "FUERZA DE PRETENSADO": each group's force after friction, as a fraction of its
// anchorage force, at the sections it reaches.
void rozamiento(const Model& m, const Stage& e, std::vector<Diagrama>& salida) {
  if (!e.friction.present || e.friction.groups.empty()) return;
  Grafico g = aLoLargo(m.deck, QStringLiteral("Fuerza de pretensado tras el rozamiento"),
                       QStringLiteral("Fuerza / fuerza en el anclaje"), QStringLiteral("tanto por uno"));
  g.horizontales.clear();
  int i = 0;
  for (const FrictionGroup& f : e.friction.groups) {
    std::vector<QPointF> puntos;
    for (const FrictionSpan& s : f.spans) {
      const double origen = m.deck.globalAbscissa(s.span, 1);
      for (std::size_t k = 0; k < s.FPRET.size() && k < s.ABSCISA.size(); ++k)
        if (valor(s.FPRET[k]) > 0.0) puntos.emplace_back(origen + valor(s.ABSCISA[k]), valor(s.FPRET[k]));
    }
    Serie serie = graficos::linea(QStringLiteral("Grupo %1").arg(f.group), std::move(puntos), colorHipotesis(1 + i++ % 6));
    serie.trazo = Serie::Trazo::LineaYPuntos;
    serie.tamano = 6;
    g.series.push_back(serie);
  }
  if (conDatos(g)) salida.push_back({QStringLiteral("rozamiento"), g});
}

// "FUERZA DE PRETENSADO NECESARIA": the anchorage force each section asks for in each
// hypothesis (PANCL), at the sections the report lists.
void fuerzaNecesaria(const Model& m, const Stage& e, std::vector<Diagrama>& salida) {
  if (!e.requiredForce.present || e.requiredForce.rows.empty()) return;
  Grafico g = aLoLargo(m.deck, QStringLiteral("Fuerza en anclajes necesaria en cada sección"),
                       QStringLiteral("Fuerza en anclajes (PANCL)"), kT);
  int maxHip = 0;
  for (const RequiredForceRow& r : e.requiredForce.rows) maxHip = std::max(maxHip, r.hypothesis);
  using Forma = Serie::Forma;
  const Forma formas[] = {Serie::Forma::Circulo, Serie::Forma::Cuadrado, Serie::Forma::Triangulo};
  for (int h = 1; h <= maxHip; ++h) {
    std::vector<QPointF> puntos;
    for (const RequiredForceRow& r : e.requiredForce.rows)
      if (r.hypothesis == h) puntos.emplace_back(m.deck.globalAbscissa(r.span, r.section), valor(r.PANCL));
    if (puntos.empty()) continue;
    Serie s = graficos::linea(QStringLiteral("H%1").arg(h), std::move(puntos), colorHipotesis(h));
    s.trazo = Serie::Trazo::LineaYPuntos;
    s.forma = formas[(h - 1) % 3];
    s.tamano = 7;
    g.series.push_back(s);
  }
  if (conDatos(g)) salida.push_back({QStringLiteral("fuerza-necesaria"), g});
}

// A report without stages (option 1, or a run that stopped before its first stage):
// the deck's elevation from its section types, and a sentence saying why there is
// nothing more.
DiagramasEtapa soloDatos(const Model& m) {
  DiagramasEtapa d;
  d.nombre = m.deck.OPCION == 1 ? QStringLiteral("Opción de cálculo 1") : QStringLiteral("Sin etapas");
  Grafico g = aLoLargo(m.deck, QStringLiteral("Alzado del tablero"), QStringLiteral("Cota desde la fibra superior"),
                       QStringLiteral("m"));
  g.horizontales.clear();
  g.verticales.clear();
  Stage todo;
  todo.final = true;
  contornoConstruido(m, todo, cantos(m), g);
  if (!g.bandas.empty()) {
    g.bandas.front().nombre = QStringLiteral("Tablero (canto de las secciones tipo)");
    g.bandas.front().relleno = QColor(120, 170, 225, 160);
    g.bandas.front().borde = QColor(31, 90, 180);
  }
  g.extremos = false;
  g.nota = m.deck.OPCION == 1
               ? QStringLiteral("Opción de cálculo 1: el programa lee los datos generales, los vanos con sus tramos y las\n"
                                "secciones tipo, e imprime sus características mecánicas. No calcula esfuerzos, pretensado\n"
                                "ni tensiones: para eso, las opciones 2 a 4.")
               : QStringLiteral("El informe termina antes de la primera etapa: no hay esfuerzos que dibujar.");
  d.diagramas.push_back({QStringLiteral("alzado"), g});
  return d;
}

}  // namespace

// The final flag goes before the number, which is then not shown.
QString nombreEtapa(const Stage& e) {
  return e.final ? QStringLiteral("Situación final") : QStringLiteral("Etapa %1").arg(e.number);
}

std::vector<Diagrama> diagramasDeEtapa(const Model& m, const Stage& e) {
  std::vector<Diagrama> d;
  momentosPorCaso(m, e, d);
  esfuerzosServicio(m, e, d);
  esfuerzosConHiperestaticos(m, e, d);
  envolventes(m, e, d);
  esfuerzosCalculo(m, e, d);
  reacciones(m, e, d);
  trazado(m, e, d);
  rozamiento(m, e, d);
  fuerzaNecesaria(m, e, d);
  fuerzaPretensado(m, e, d);
  tensiones(m, e, d);
  flechas(m, e, d);
  // During construction the report prints zeros where the deck is not cast yet: a
  // curve ends where the deck does, it does not run on along the axis.
  if (!e.final)
    for (Diagrama& diagrama : d)
      for (Serie& s : diagrama.grafico.series)
        for (QPointF& p : s.puntos)
          if (std::isfinite(p.x()) && !construido(m, e, p.x())) p = QPointF(kNaN, kNaN);
  return d;
}

std::vector<DiagramasEtapa> diagramasDe(const Model& m) {
  std::vector<DiagramasEtapa> etapas;
  for (const Stage& e : m.stages) etapas.push_back({e.number, nombreEtapa(e), diagramasDeEtapa(m, e)});
  if (etapas.empty() && m.reportRead) etapas.push_back(soloDatos(m));
  return etapas;
}

// Keeps the bare file name and adds the line only when it is above zero: "GEOM.TXT:12: ..." or
// "GEOM.TXT: ...". The text is put in last, so a %1 inside it is not taken for a place to fill.
QString textoAviso(const Message& a) {
  const QString archivo = QFileInfo(QString::fromStdString(a.file)).fileName();
  return a.line > 0 ? QStringLiteral("%1:%2: %3").arg(archivo).arg(a.line).arg(QString::fromStdString(a.text))
                    : QStringLiteral("%1: %2").arg(archivo, QString::fromStdString(a.text));
}

Resultados leerResultados(const QString& carpeta) {
  Resultados r;
  auto modelo = std::make_shared<Model>(readRunFolder(QDir(carpeta).absolutePath().toStdString()));
  // Without the values of every section of this run, the engine gives them on a
  // private copy of the deck; failing that, the diagrams take the report's sections.
  completarSecciones(*modelo);
  for (const Message& a : modelo->messages) r.avisos << textoAviso(a);
  r.legible = modelo->reportRead;
  if (!r.legible)
    r.error = r.avisos.isEmpty() ? QStringLiteral("%1: no hay un informe kavor.res legible").arg(carpeta) : r.avisos.join(QLatin1Char('\n'));
  r.titulo = QString::fromStdString(modelo->deck.title).trimmed();
  r.etapas = diagramasDe(*modelo);
  r.modelo = std::move(modelo);
  return r;
}

}  // namespace visor
