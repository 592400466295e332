#include "visor/informe_pdf.h"

#include <cmath>
#include <functional>

#include <QFileInfo>
#include <QPageSize>
#include <QPdfWriter>

#include "visor/maquetador.h"
#include "visor/tablero_carpeta.h"

namespace visor {

using namespace kavor::modelo;

namespace {

// A number as the file printed it ("?" when absent or overflowed).
QString texto(const Number& n) {
  if (n.text.empty()) return QStringLiteral("—");
  return QString::fromStdString(n.text);
}

QString num(double v, int decimales = 2) { return QString::number(v, 'f', decimales); }

void portada(Maquetador& mq, const Resultados& r) {
  const Model& m = *r.modelo;
  const Deck& d = m.deck;
  mq.titulo(QStringLiteral("Memoria de cálculo"));
  mq.texto(r.titulo.isEmpty() ? QStringLiteral("(sin título)") : r.titulo);
  mq.texto(QStringLiteral("Informe: %1").arg(QString::fromStdString(m.reportPath)));
  if (m.runError) mq.texto(QStringLiteral("El cálculo se detuvo: %1").arg(QString::fromStdString(*m.runError)));
  else if (!m.complete) mq.texto(QStringLiteral("El informe está incompleto: termina antes de la última etapa."));
  mq.espacio(3);
  // The deck drawn from the data of the run's folder, when they are there.
  const std::string dibujo = dibujoTableroDeCarpeta(QFileInfo(QString::fromStdString(m.reportPath)).absolutePath());
  if (!dibujo.empty()) {
    mq.dibujoTablero(dibujo);
    mq.saltoPagina();
  }
  mq.apartado(QStringLiteral("Datos generales"));
  mq.dato(QStringLiteral("Opción de cálculo"), QString::number(d.OPCION));
  mq.dato(QStringLiteral("Tipo de tablero"), d.CLASE == 0 ? QStringLiteral("hormigón armado")
                                                          : QStringLiteral("pretensado en clase %1").arg(d.CLASE));
  mq.dato(QStringLiteral("Tipo de puente"), d.TIPOPUENTE == 1   ? QStringLiteral("de carretera")
                                            : d.TIPOPUENTE == 2 ? QStringLiteral("de ferrocarril")
                                                                : QStringLiteral("—"));
  QStringList luces;
  for (const Span& s : d.spans) luces << texto(s.LUZ);
  mq.dato(QStringLiteral("Vanos"), QStringLiteral("%1 (luces %2 m)").arg(d.NVANOS).arg(luces.join(QStringLiteral(" + "))));
  mq.dato(QStringLiteral("Secciones de control por vano"), QString::number(d.NSCON));
  mq.dato(QStringLiteral("Etapas constructivas"), QString::number(d.NETAPAS));
  mq.espacio(2);

  Tabla tramos{{QStringLiteral("Vano"), QStringLiteral("Tramo"), QStringLiteral("X inicial (m)"),
                QStringLiteral("X final (m)"), QStringLiteral("Sección tipo")}, {}, 0};
  for (const Segment& s : d.segments)
    tramos.filas.push_back({QString::number(s.span), QString::number(s.segment), texto(s.xStart), texto(s.xEnd),
                            QString::number(s.type)});
  mq.apartado(QStringLiteral("Tramos de los vanos"));
  mq.tabla(tramos);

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

  if (d.materials.present) {
    const Materials& a = d.materials;
    mq.apartado(QStringLiteral("Materiales"));
    mq.dato(QStringLiteral("Hormigón: fck / fct (T/m²)"), texto(a.FCK) + QStringLiteral(" / ") + texto(a.FCT));
    mq.dato(QStringLiteral("Módulo de deformación (T/m²)"), texto(a.EMOD));
    mq.dato(QStringLiteral("Retracción final / coeficiente de fluencia"), texto(a.RETRAC) + QStringLiteral(" / ") + texto(a.FLUENC));
    mq.dato(QStringLiteral("Acero pasivo: límite elástico (T/m²)"), texto(a.FYK));
    if (d.CLASE != 0) {
      mq.dato(QStringLiteral("Acero de pretensado: fpy / fpmax (T/m²)"), texto(a.FPY) + QStringLiteral(" / ") + texto(a.FPMAX));
      mq.dato(QStringLiteral("Relajación final / factor de tesado"), texto(a.RELAJ) + QStringLiteral(" / ") + texto(a.FTESADO));
      mq.dato(QStringLiteral("Área de cada tendón (cm²)"), texto(a.tendonAreaCm2));
    }
  }
  if (d.actions.present) {
    const Actions& a = d.actions;
    mq.apartado(QStringLiteral("Acciones"));
    mq.dato(QStringLiteral("Cargas muertas (T/m)"), texto(a.CMUERTA));
    mq.dato(QStringLiteral("Gradiente térmico (°)"), texto(a.GRADT));
    mq.dato(QStringLiteral("Sobrecarga (T/m²)"), texto(a.SOBREC));
    mq.dato(QStringLiteral("Cargas del carro (T)"),
            texto(a.CARRO[0]) + QStringLiteral(" / ") + texto(a.CARRO[1]) + QStringLiteral(" / ") + texto(a.CARRO[2]));
    mq.dato(QStringLiteral("Coeficientes de combinación"),
            texto(a.COEFCOMB[0]) + QStringLiteral(" / ") + texto(a.COEFCOMB[1]) + QStringLiteral(" / ") + texto(a.COEFCOMB[2]));
  }
}

struct Extremo {
  double valor = 0;
  bool hay = false;
  QString donde;
};

void considerar(Extremo& e, double v, bool mayor, const QString& donde) {
  if (!std::isfinite(v)) return;
  if (!e.hay || (mayor ? v > e.valor : v < e.valor)) e = Extremo{v, true, donde};
}

QString lugar(const Stage& s, int vano, int seccion, int hipotesis = 0) {
  QString t = QStringLiteral("%1, vano %2, sección %3").arg(nombreEtapa(s)).arg(vano).arg(seccion);
  if (hipotesis > 0) t += QStringLiteral(", H%1").arg(hipotesis);
  return t;
}

void resumen(Maquetador& mq, const Model& m) {
  mq.titulo(QStringLiteral("Resumen"));
  // Governing efforts: the largest and smallest moments and shears the report prints,
  // with the hyperstatic effects of prestress where the report has them, and the
  // design efforts for the ultimate limit state.
  Extremo mmax, mmin, qmax, qmin, mdmax, mdmin;
  for (const Stage& s : m.stages) {
    if (s.hyperServicePresent) {
      for (const HyperServiceSpan& v : s.hyperService)
        for (const HyperServiceRows& h : v.hypotheses)
          for (std::size_t k = 0; k < h.MMX.size(); ++k) {
            const QString donde = lugar(s, v.span, rowSection(int(k)), h.hypothesis);
            considerar(mmax, h.MMX[k].value, true, donde);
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
    for (const DesignSpan& v : s.design.spans) {
      for (std::size_t k = 0; k < v.MdPOS.size(); ++k) considerar(mdmax, v.MdPOS[k].value, true, lugar(s, v.span, rowSection(int(k))));
      for (std::size_t k = 0; k < v.MdNEG.size(); ++k) considerar(mdmin, v.MdNEG[k].value, false, lugar(s, v.span, rowSection(int(k))));
    }
  }
  Tabla esfuerzos{{QStringLiteral("Esfuerzo"), QStringLiteral("Valor"), QStringLiteral("Dónde")}, {}, 1};
  auto fila = [&](const QString& nombre, const Extremo& e, const QString& unidad) {
    if (e.hay) esfuerzos.filas.push_back({nombre, num(e.valor) + QLatin1Char(' ') + unidad, e.donde});
  };
  fila(QStringLiteral("Momento en servicio máximo"), mmax, QStringLiteral("T·m"));
  fila(QStringLiteral("Momento en servicio mínimo"), mmin, QStringLiteral("T·m"));
  fila(QStringLiteral("Cortante en servicio máximo"), qmax, QStringLiteral("T"));
  fila(QStringLiteral("Cortante en servicio mínimo"), qmin, QStringLiteral("T"));
  fila(QStringLiteral("Momento de cálculo positivo"), mdmax, QStringLiteral("T·m"));
  fila(QStringLiteral("Momento de cálculo negativo"), mdmin, QStringLiteral("T·m"));
  esfuerzos.columnasTexto = {2};
  mq.apartado(QStringLiteral("Esfuerzos determinantes"));
  if (esfuerzos.filas.empty()) mq.texto(QStringLiteral("El informe no da esfuerzos."));
  else mq.tabla(esfuerzos);

  Tabla fuerzas{{QStringLiteral("Etapa"), QStringLiteral("Grupo"), QStringLiteral("Fuerza en anclajes (T)"),
                 QStringLiteral("Tendones"), QStringLiteral("Área (mm²)"), QStringLiteral("Tensión inicial (kp/mm²)"),
                 QStringLiteral("Alargamiento (mm)")}, {}, 1};
  for (const Stage& s : m.stages)
    for (const AdoptedGroup& g : s.adopted)
      fuerzas.filas.push_back({nombreEtapa(s), QString::number(g.group), texto(g.PANC), QString::number(g.NTEND),
                               texto(g.tendonAreaMm2), texto(g.initialStress), texto(g.elongationMm)});
  if (!fuerzas.filas.empty()) {
    mq.apartado(QStringLiteral("Fuerzas, tendones y alargamientos"));
    mq.tabla(fuerzas);
  }

  Tabla checks{{QStringLiteral("Etapa"), QStringLiteral("Comprobación"), QStringLiteral("Límite corto plazo (T/m²)"),
                QStringLiteral("Límite largo plazo (T/m²)"), QStringLiteral("Puntos que lo superan"),
                QStringLiteral("Veredicto")}, {}, 2, {5}};
  for (const Stage& s : m.stages) {
    for (const StressCheck* c : {&s.tensionCheck, &s.compressionCheck}) {
      if (!c->present) continue;
      const bool traccion = c == &s.tensionCheck;
      const QString corto = s.limits.known ? num(traccion ? s.limits.tensionShort : s.limits.compressionShort) : QStringLiteral("—");
      const QString largo = s.limits.known ? num(traccion ? s.limits.tensionLong : s.limits.compressionLong) : QStringLiteral("—");
      checks.filas.push_back({nombreEtapa(s), traccion ? QStringLiteral("Tracción") : QStringLiteral("Compresión"), corto,
                              largo, QString::number(c->rows.size()),
                              c->rows.empty() ? QStringLiteral("Cumple") : QStringLiteral("No cumple")});
    }
  }
  mq.apartado(QStringLiteral("Comprobación de tensiones"));
  if (checks.filas.empty()) mq.texto(QStringLiteral("El informe no comprueba tensiones (tablero armado u opción sin pretensado)."));
  else mq.tabla(checks);

  Extremo flecha;
  if (const auto f = largestDeflection(m))
    flecha = Extremo{f->value->value, true,
                     lugar(*f->stage, f->row->span, f->row->section) + QStringLiteral(", ") + QString::fromUtf8(f->column)};
  mq.apartado(QStringLiteral("Flecha máxima"));
  if (flecha.hay) mq.texto(QStringLiteral("%1 mm (%2)").arg(num(flecha.valor * 1000.0, 1), flecha.donde));
  else mq.texto(QStringLiteral("El informe no da flechas."));
}

void etapa(Maquetador& mq, const Model& m, const Stage& s, const std::vector<Diagrama>& diagramas) {
  mq.titulo(nombreEtapa(s));
  if (diagramas.empty()) mq.texto(QStringLiteral("El informe no tiene resultados en esta etapa."));
  for (const Diagrama& d : diagramas) mq.grafico(d.grafico, 78);

  if (s.reactionsPresent && !s.reactions.empty()) {
    Tabla t{{QStringLiteral("Hipótesis"), QStringLiteral("Apoyo"), QStringLiteral("Reacción cargas (T)"),
             QStringLiteral("Hiperestática pret. (T)"), QStringLiteral("Reacción total (T)")}, {}, 2};
    for (const ReactionRow& r : s.reactions)
      t.filas.push_back({QString::number(r.hypothesis), QString::number(r.support), texto(r.loads), texto(r.prestress),
                         texto(r.total)});
    mq.apartado(QStringLiteral("Reacciones en los apoyos"));
    mq.tabla(t);
  }
  for (const AdoptedGroup& g : s.adopted) {
    Tabla t{{QStringLiteral("Vano"), QStringLiteral("Sección"), QStringLiteral("Dist. origen (m)"),
             QStringLiteral("F. inicial (T)"), QStringLiteral("F. final (T)"), QStringLiteral("F. neutral (T)")}, {}, 2};
    for (const AdoptedForceRow& r : g.rows)
      t.filas.push_back({QString::number(r.span), QString::number(r.section), texto(r.DISTORIGEN), texto(r.FPRETINICIAL),
                         texto(r.FPRETFINAL), texto(r.FNEUTRAL)});
    mq.apartado(QStringLiteral("Grupo %1: fuerza adoptada %2 T, %3 tendones, alargamiento %4 mm")
                    .arg(g.group).arg(texto(g.PANC)).arg(g.NTEND).arg(texto(g.elongationMm)));
    mq.tabla(t);
  }
  for (const StressCheck* c : {&s.tensionCheck, &s.compressionCheck}) {
    if (!c->present) continue;
    const bool traccion = c == &s.tensionCheck;
    mq.apartado(traccion ? QStringLiteral("Puntos que superan la tensión máxima de tracción")
                         : QStringLiteral("Puntos que superan la tensión máxima de compresión"));
    if (c->rows.empty()) {
      mq.texto(QStringLiteral("Ninguno."));
      continue;
    }
    Tabla t{{QStringLiteral("Hipótesis"), QStringLiteral("Vano"), QStringLiteral("Sección"), QStringLiteral("Tensión (T/m²)"),
             QStringLiteral("Fibra"), QStringLiteral("Plazo"), QStringLiteral("Límite (T/m²)")}, {}, 3, {4, 5}};
    for (const Exceedance& x : c->rows)
      t.filas.push_back({QString::number(x.hypothesis), QString::number(x.span), QString::number(x.section), texto(x.stress),
                         !x.fibre ? QStringLiteral("—") : *x.fibre == Fibre::top ? QStringLiteral("superior") : QStringLiteral("inferior"),
                         !x.term ? QStringLiteral("—") : *x.term == Term::shortTerm ? QStringLiteral("corto") : QStringLiteral("largo"),
                         x.limit ? num(*x.limit) : QStringLiteral("—")});
    mq.tabla(t);
  }
  if (s.deflections.present && !s.deflections.rows.empty()) {
    Tabla t{{QStringLiteral("Vano"), QStringLiteral("Sección"), QStringLiteral("P. propio"), QStringLiteral("P.P.+C.M."),
             QStringLiteral("Pret. inicial"), QStringLiteral("P.P.+pret."), QStringLiteral("P.P.+C.M.+pret."),
             QStringLiteral("Diferida")}, {}, 2};
    for (const DeflectionRow& r : s.deflections.rows)
      t.filas.push_back({QString::number(r.span), QString::number(r.section), texto(r.PESOPROPIO), texto(r.PPCM),
                         texto(r.PRETINICIAL), texto(r.PPPR), texto(r.PPCMPR), texto(r.DIFERIDA)});
    mq.apartado(QStringLiteral("Deformada de la estructura (m, hacia arriba +)"));
    mq.tabla(t);
  }
  (void)m;
}

void componer(Maquetador& mq, const Resultados& r) {
  portada(mq, r);
  resumen(mq, *r.modelo);
  for (std::size_t i = 0; i < r.modelo->stages.size(); ++i) {
    static const std::vector<Diagrama> ninguno;
    etapa(mq, *r.modelo, r.modelo->stages[i], i < r.etapas.size() ? r.etapas[i].diagramas : ninguno);
  }
  mq.terminar();
}

}  // namespace

bool escribirInforme(const Resultados& r, const QString& archivo, QString* error) {
  if (!r.modelo) {
    if (error) *error = QStringLiteral("no hay resultados que escribir");
    return false;
  }
  QPdfWriter pdf(archivo);
  pdf.setPageSize(QPageSize(QPageSize::A4));
  pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
  pdf.setResolution(300);
  pdf.setTitle(QStringLiteral("Memoria de cálculo: %1").arg(r.titulo));
  pdf.setCreator(QStringLiteral("kavor-visor " KAVOR_VERSION));
  const QString pie = r.titulo.isEmpty() ? QStringLiteral("kavor-visor") : r.titulo.left(70);
  // First the pages are counted, then drawn.
  Maquetador cuenta(pdf, nullptr, 0, pie);
  componer(cuenta, r);
  QPainter pintor;
  if (!pintor.begin(&pdf)) {
    if (error) *error = QStringLiteral("no se puede escribir %1").arg(archivo);
    return false;
  }
  pintor.setRenderHint(QPainter::Antialiasing);
  Maquetador dibujo(pdf, &pintor, cuenta.paginas(), pie);
  componer(dibujo, r);
  pintor.end();
  if (QFileInfo(archivo).size() == 0) {
    if (error) *error = QStringLiteral("no se puede escribir %1").arg(archivo);
    return false;
  }
  return true;
}

}  // namespace visor
