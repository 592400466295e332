/*
 * Turns the deck data held in a Tablero into one SVG page, without any structural calculation.
 * dibujarTablero() builds a Dibujo, whose constructor fixes the scales, and svg() then calls the
 * drawing methods from top to bottom. These share two things: the stream cuerpo_, to which they
 * append elements, and the cursor y_, which they leave below what they drew for the next one. The
 * order therefore matters, and the page height is known at the end. textoNumero() gives the
 * numbers in the labels their Spanish form.
 */
#include "visor/tablero/dibujo_tablero.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string_view>

namespace kavor::tablero {
namespace {

constexpr double kAncho = 1000;      // px: labels of 9 to 17 px stay legible on an A4 page
constexpr double kMargenIzq = 90;    // room for the stage names
constexpr double kMargenDer = 40;
constexpr double kAlturaCanto = 90;  // px that the deepest section may take at most

// Colours are picked by number, so one type, stage or group keeps its colour in all the strips and
// legends.
const char* const kColoresTipo[] = {"#9ecae1", "#fdd49e", "#c7e9c0", "#dadaeb", "#fcbba1", "#d9d9d9", "#fee391", "#a1d99b"};
const char* const kColoresEtapa[] = {"#3182bd", "#e6550d", "#31a354", "#756bb1", "#de2d26", "#636363", "#d6a000", "#17becf", "#8c564b"};
const char* const kColoresGrupo[] = {"#c00000", "#0050a0", "#007a3d", "#7a3d9a", "#b35900", "#00838f"};

// Numbers count from 1 and wrap round the palette: with 8 colours, type 9 gets the colour of type
// 1. A number below 1 takes the first colour instead of a negative index.
const char* colorTipo(int t) { return kColoresTipo[(std::max(t, 1) - 1) % std::size(kColoresTipo)]; }
const char* colorEtapa(int e) { return kColoresEtapa[(std::max(e, 1) - 1) % std::size(kColoresEtapa)]; }
const char* colorGrupo(int g) { return kColoresGrupo[(std::max(g, 1) - 1) % std::size(kColoresGrupo)]; }

// A coordinate of the SVG: two decimals with a point.
std::string c(double v) {
  if (!std::isfinite(v)) v = 0;  // never reached by data the reader accepts
  char buf[32];
  // A value that would round to zero is written as 0.00, so no "-0.00" appears in the file.
  std::snprintf(buf, sizeof buf, "%.2f", std::abs(v) < 0.005 ? 0.0 : v);
  return buf;
}

// One pass over the characters, so the & of an entity just written is not escaped again: "a<b"
// becomes "a&lt;b". Bytes of UTF-8 letters pass unchanged.
std::string escapado(const std::string& texto) {
  std::string out;
  for (char ch : texto) {
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += ch;
    }
  }
  return out;
}

std::string metros(double v, int decimales = 2) { return textoNumero(v, decimales) + " m"; }

// Both distances are measured from the centre of gravity and V.INF is negative, hence the
// subtraction: 0.6 - (-0.9) gives a depth of 1.5 m.
double canto(const SeccionTipo& s) { return double(s.vsup) - double(s.vinf); }

// The vertical exaggeration: the largest round factor that keeps the deepest section
// within kAlturaCanto, and never less than true scale.
int exageracion(double escalaX, double cantoMax) {
  // The factors rise, so the last that fits is the largest. At 10 px/m a depth of 1.5 m takes 75
  // px with factor 5 and 150 px with 10, so 5 stays. If not even 1 fits, the result is still 1 and
  // the section is taller than kAlturaCanto.
  int mejor = 1;
  for (int f : {1, 2, 5, 10, 20, 25, 50, 100, 200})
    if (cantoMax * escalaX * f <= kAlturaCanto) mejor = f;
  return mejor;
}

// Meant for one drawing: cuerpo_ is never emptied, so a second svg() on the same object would
// repeat the elements of the first. It keeps a reference to the Tablero, which must outlive it.
class Dibujo {
 public:
  // origen_ ends with one entry more than there are spans: spans of 20 and 30 m give 0, 20, 50 and
  // a length of 50. A negative span counts as zero, so the supports never go backwards.
  explicit Dibujo(const Tablero& t) : t_(t) {
    for (const Vano& v : t.vanos) {
      origen_.push_back(longitud_);
      longitud_ += std::max(0.0, double(v.luz));
    }
    origen_.push_back(longitud_);
    double cantoMax = 0;
    for (const SeccionTipo& s : t.tipos)
      if (s.leida) cantoMax = std::max(cantoMax, canto(s));
    // 870 px are left between the margins, so a deck of 87 m gets 10 px/m. The fallback of 1
    // avoids dividing by zero when no span has a length.
    escalaX_ = longitud_ > 0 ? (kAncho - kMargenIzq - kMargenDer) / longitud_ : 1;
    factor_ = cantoMax > 0 ? exageracion(escalaX_, cantoMax) : 1;
    escalaY_ = escalaX_ * factor_;
    cantoMax_ = cantoMax;
  }

  // The body is drawn before the svg tag is written because the height, y_ + 20, comes out of the
  // drawing. alzado() must run before procesoConstructivo(), whose joint lines start at the
  // yArriba_ it sets. Without any length the strips along the deck are left out, while the
  // sections and the errors still appear.
  std::string svg() {
    cabecera();
    if (longitud_ > 0) {
      alzado();
      procesoConstructivo();
      tendones();
    }
    seccionesTipo();
    error();
    std::ostringstream out;
    out << R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" << c(kAncho) << R"(" height=")" << c(y_ + 20)
        << R"(" viewBox="0 0 )" << c(kAncho) << ' ' << c(y_ + 20) << R"(" font-family="DejaVu Sans, sans-serif">)"
        << '\n'
        << R"(<rect x="0" y="0" width=")" << c(kAncho) << R"(" height=")" << c(y_ + 20) << R"(" fill="white"/>)"
        << '\n'
        << cuerpo_.str() << "</svg>\n";
    return out.str();
  }

 private:
  // Takes an abscissa along the whole deck, so callers add the span's origen_ to a position inside
  // a span: at 10 px/m, 20 m falls at 90 + 200 = 290 px.
  double px(double xGlobal) const { return kMargenIzq + xGlobal * escalaX_; }
  // The ordinate of a level measured from the top fibre (upward positive) in a strip
  // whose top fibre is at `yArriba`.
  double py(double yArriba, double nivel) const { return yArriba - nivel * escalaY_; }

  // A label, moved in from the edge of the drawing when it would not fit there (its
  // width estimated from its characters).
  void texto(double x, double y, const std::string& s, const char* extra = "", double tam = 12) {
    // Continuation bytes of UTF-8 (10xxxxxx) are not counted, so "ó" is one character and not two.
    std::size_t caracteres = 0;
    for (unsigned char ch : s) caracteres += (ch & 0xC0) != 0x80;
    // 20 characters of 11 px are taken as 132 px wide; centred, such a label has its x kept
    // between 70 and 930.
    const double ancho = 0.6 * tam * double(caracteres), borde = 4;
    // The anchor is found by its exact spelling in `extra`, so callers must write it just so. The
    // inner std::max keeps the upper limit from falling below the lower one, which std::clamp
    // requires, when a label is wider than the page.
    const std::string_view e(extra);
    if (e.find("text-anchor=\"middle\"") != std::string_view::npos)
      x = std::clamp(x, borde + ancho / 2, std::max(borde + ancho / 2, kAncho - borde - ancho / 2));
    else if (e.find("text-anchor=\"end\"") != std::string_view::npos)
      x = std::max(x, borde + ancho);
    else
      x = std::min(x, std::max(borde, kAncho - borde - ancho));
    // `s` is escaped here, so callers pass plain text; `extra` goes in as it is and must be ready
    // attributes with a leading space.
    cuerpo_ << R"(<text x=")" << c(x) << R"(" y=")" << c(y) << R"(" font-size=")" << c(tam) << '"' << extra << '>'
            << escapado(s) << "</text>\n";
  }

  void titulo(const std::string& s) {
    // The cursor moves 44 px in all, which leaves y_ under the heading, where the section begins.
    y_ += 34;
    texto(20, y_, s, R"( font-weight="bold")", 15);
    y_ += 10;
  }

  // The section type of the segment, or nullptr when the type was not read.
  const SeccionTipo* tipo(int t) const {
    // Types are numbered from 1. The range is tested before the vector is read, so a number that
    // matches no type gives nullptr, and callers leave that segment blank.
    return t >= 1 && t <= int(t_.tipos.size()) && t_.tipos[t - 1].leida ? &t_.tipos[t - 1] : nullptr;
  }

  // Depth of the segments at the ends of a span (for the support under them).
  double cantoEn(int vano, bool alFinal) const {
    const Vano& v = t_.vanos[vano];
    // Without segments, or with an unread type, the depth is 0 and the support hangs from the top
    // fibre.
    if (v.tramos.empty()) return 0;
    const SeccionTipo* s = tipo(alFinal ? v.tramos.back().tipo : v.tramos.front().tipo);
    return s ? canto(*s) : 0;
  }

  void cabecera() {
    // Sets the cursor outright instead of moving it, so this has to be the first part drawn.
    y_ = 28;
    texto(20, y_, t_.titulo.empty() ? "(sin título)" : t_.titulo, R"( font-weight="bold")", 17);
    std::ostringstream l;
    l << "Opción " << t_.opcion << " · "
      << (t_.clase == 0 ? std::string("hormigón armado") : "pretensado, clase " + std::to_string(t_.clase)) << " · "
      << t_.vanos.size() << (t_.vanos.size() == 1 ? " vano" : " vanos") << ", " << metros(longitud_) << " · "
      << t_.netapas << (t_.netapas == 1 ? " etapa constructiva" : " etapas constructivas");
    y_ += 22;
    texto(20, y_, l.str());
    y_ += 18;
    texto(20, y_,
          cantoMax_ > 0 ? "Dibujo de los datos de kavor.dat, sin cálculo. Longitudes a escala; cantos y niveles con "
                          "escala vertical ×" + std::to_string(factor_) + "."
                        : std::string("Dibujo de los datos de kavor.dat, sin cálculo. Longitudes a escala; no se "
                                      "leyó ninguna sección tipo, así que no hay cantos."),
          R"( fill="#444")", 11);
  }

  void alzado() {
    // Besides drawing, this leaves yArriba_ for the joint lines of procesoConstructivo() and y_
    // under the legend.
    titulo("Alzado: vanos, apoyos y tramos por sección tipo");
    yArriba_ = y_ + 30;  // room for the joints' labels
    const double yArriba = yArriba_;
    for (std::size_t i = 0; i < t_.vanos.size(); ++i) {
      const Vano& v = t_.vanos[i];
      // Segments store just their end, measured from the start of the span; x0 carries the end of
      // the one before. Ends at 8, 12 and 20 give rectangles 0-8, 8-12 and 12-20.
      double x0 = 0;
      for (const Tramo& tr : v.tramos) {
        // A segment that runs past the span is cut at its end, so it does not cover the next span.
        const double x1 = std::min(double(tr.xFin), double(v.luz));
        const SeccionTipo* s = tipo(tr.tipo);
        if (x1 > x0 && s != nullptr) {
          cuerpo_ << R"(<rect class="tramo" data-vano=")" << i + 1 << R"(" data-tipo=")" << tr.tipo << R"(" x=")"
                  << c(px(origen_[i] + x0)) << R"(" y=")" << c(yArriba) << R"(" width=")" << c((x1 - x0) * escalaX_)
                  << R"(" height=")" << c(canto(*s) * escalaY_) << R"(" fill=")" << colorTipo(tr.tipo)
                  << R"(" stroke="#333" stroke-width="0.8"/>)" << '\n';
        }
        // The maximum keeps x0 from going back when an end is smaller than an earlier one. A
        // segment of unread type also moves x0, so it stays blank but is not marked as uncovered.
        x0 = std::max(x0, x1);
      }
      // A span whose segments were not read is left unmarked: the gap would come from the reading,
      // not from the data. The rectangle is at least 10 px high, to be seen even when no section
      // type gave a depth.
      if (x0 < v.luz && v.tramosLeidos) {
        // What no segment covers: the engine gives it the type of the section before.
        cuerpo_ << R"(<rect class="sin-tramo" data-vano=")" << i + 1 << R"(" x=")" << c(px(origen_[i] + x0))
                << R"(" y=")" << c(yArriba) << R"(" width=")" << c((v.luz - x0) * escalaX_) << R"(" height=")"
                << c(std::max(cantoMax_ * escalaY_, 10.0))
                << R"(" fill="none" stroke="#c00000" stroke-dasharray="4 3"/>)" << '\n';
        texto(px(origen_[i] + (x0 + v.luz) / 2), yArriba + 12, "sin tramo", R"( text-anchor="middle" fill="#c00000")", 10);
      }
    }
    // The top fibre, the reference of the tendon levels.
    cuerpo_ << R"(<line class="fibra-superior" x1=")" << c(px(0)) << R"(" y1=")" << c(yArriba) << R"(" x2=")"
            << c(px(longitud_)) << R"(" y2=")" << c(yArriba) << R"(" stroke="#000" stroke-width="1.2"/>)" << '\n';

    const double yBajo = yArriba + cantoMax_ * escalaY_;
    // There is one support more than spans. Each hangs under the deeper of the sections that meet
    // there: 1.2 m on the left and 1.5 m on the right put it at 1.5 m. The first and last have a
    // span on one side only.
    for (std::size_t k = 0; k < origen_.size(); ++k) {
      double h = 0;
      if (k > 0) h = std::max(h, cantoEn(int(k) - 1, true));
      if (k < t_.vanos.size()) h = std::max(h, cantoEn(int(k), false));
      const double x = px(origen_[k]), y = yArriba + h * escalaY_;
      cuerpo_ << R"(<polygon class="apoyo" data-apoyo=")" << k + 1 << R"(" points=")" << c(x) << ',' << c(y) << ' '
              << c(x - 8) << ',' << c(y + 14) << ' ' << c(x + 8) << ',' << c(y + 14)
              << R"(" fill="#555" stroke="#000" stroke-width="0.8"/>)" << '\n';
      texto(x, yBajo + 30, textoNumero(origen_[k], 2), R"( text-anchor="middle")", 11);
    }
    // The dimension lines start from the bottom of the deepest section, clear of the supports and
    // their abscissas whatever the local depth.
    const double yCota = yBajo + 48;
    for (std::size_t i = 0; i < t_.vanos.size(); ++i) {
      const double xa = px(origen_[i]), xb = px(origen_[i + 1]);
      cuerpo_ << R"(<g class="vano" data-vano=")" << i + 1 << R"(" stroke="#000" stroke-width="0.8">)"
              << R"(<line x1=")" << c(xa) << R"(" y1=")" << c(yCota) << R"(" x2=")" << c(xb) << R"(" y2=")" << c(yCota)
              << R"("/><line x1=")" << c(xa) << R"(" y1=")" << c(yCota - 5) << R"(" x2=")" << c(xa) << R"(" y2=")"
              << c(yCota + 5) << R"("/><line x1=")" << c(xb) << R"(" y1=")" << c(yCota - 5) << R"(" x2=")" << c(xb)
              << R"(" y2=")" << c(yCota + 5) << R"("/></g>)" << '\n';
      // A span without a positive length has both ends at the same x, so its label goes 16 px
      // under the dimension line, away from its neighbours' labels above.
      if (t_.vanos[i].luz > 0)
        texto((xa + xb) / 2, yCota - 4, "Vano " + std::to_string(i + 1) + ": " + metros(t_.vanos[i].luz),
              R"( text-anchor="middle")", 11);
      else
        texto(xa, yCota + 16, "Vano " + std::to_string(i + 1) + ": luz " + metros(t_.vanos[i].luz) + ", no válida",
              R"( text-anchor="middle" fill="#c00000")", 11);
    }
    texto(px(0) - 18, yBajo + 30, "x (m)", R"( text-anchor="end" fill="#444")", 11);
    // Written as a negation so that a NaN counts as not valid, as in the test of the labels above.
    // The extra 16 px of y_ make room for those lower labels.
    const bool luzNoValida =
        std::any_of(t_.vanos.begin(), t_.vanos.end(), [](const Vano& v) { return !(v.luz > 0); });
    y_ = yCota + (luzNoValida ? 38 : 22);
    // Legend of the section types.
    double x = kMargenIzq;
    for (std::size_t t = 0; t < t_.tipos.size(); ++t) {
      if (!t_.tipos[t].leida) continue;
      const std::string s = "Tipo " + std::to_string(t + 1) + ": canto " + metros(canto(t_.tipos[t]), 3);
      cuerpo_ << R"(<rect x=")" << c(x) << R"(" y=")" << c(y_ - 10) << R"(" width="14" height="10" fill=")"
              << colorTipo(int(t) + 1) << R"(" stroke="#333" stroke-width="0.8"/>)" << '\n';
      texto(x + 19, y_, s, "", 11);
      // The next entry starts after an estimated width: "Tipo 1: canto 1,500 m" has 21 characters
      // and takes 166.5 px. With entries like that, the fifth ends at 922.5, past 800, and the row
      // breaks there.
      x += 30 + 6.5 * double(s.size());
      if (x > kAncho - 200) {
        x = kMargenIzq;
        y_ += 16;
      }
    }
    yFinAlzado_ = y_;
  }

  // The interior ends of the phases: the construction joints.
  std::vector<double> juntas() const {
    // On a deck of 50 m, phases 0-24 and 24-50 give one joint, at 24: the ends of the deck are
    // dropped, and the two 24s become one.
    std::vector<double> xs;
    for (std::size_t e = 0; e < t_.etapas.size() && int(e) < t_.netapas; ++e)
      for (const Fase& f : t_.etapas[e].fases)
        for (double x : {double(f.xInicio), double(f.xFin)})
          if (x > 1e-4 && x < longitud_ - 1e-4) xs.push_back(x);
    // std::unique compares neighbours, so the sort has to come first. The tolerance of 0.1 mm
    // joins ends meant to be the same that differ slightly as floats.
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end(), [](double a, double b) { return std::abs(a - b) < 1e-4; }), xs.end());
    return xs;
  }

  void procesoConstructivo() {
    // The smaller of the two counts: a slot from netapas on is the final situation, not a building
    // stage, and there may be fewer slots than stages declared.
    const int etapas = std::min(int(t_.etapas.size()), t_.netapas);
    titulo("Proceso constructivo: etapas, fases y juntas");
    const double yInicio = y_;
    for (int e = 0; e < etapas; ++e) {
      y_ += 24;
      texto(20, y_, "Etapa " + std::to_string(e + 1), R"( font-weight="bold")", 12);
      const auto& fases = t_.etapas[e].fases;
      for (std::size_t f = 0; f < fases.size(); ++f) {
        // The ends may come in either order. The rectangle uses the smaller one and the absolute
        // length, as a negative width is not valid in SVG; the label keeps the order of the data.
        const double a = fases[f].xInicio, b = fases[f].xFin;
        cuerpo_ << R"(<rect class="fase" data-etapa=")" << e + 1 << R"(" data-fase=")" << f + 1 << R"(" x=")"
                << c(px(std::min(a, b))) << R"(" y=")" << c(y_ - 11) << R"(" width=")" << c(std::abs(b - a) * escalaX_)
                << R"(" height="13" fill=")" << colorEtapa(e + 1) << R"(" fill-opacity="0.75"/>)" << '\n';
        std::string s = metros(a) + " a " + metros(b);
        if (fases.size() > 1) s = "fase " + std::to_string(f + 1) + ": " + s;
        texto(px(std::min(a, b)) + 4, y_ - 1, s, R"( fill="white")", 10);
      }
    }
    // A joint runs through the elevation and the stages.
    for (double x : juntas()) {
      // Drawn after the stage rows because y_ now holds the last of them, where the line must end.
      cuerpo_ << R"(<line class="junta" x1=")" << c(px(x)) << R"(" y1=")" << c(yArriba_ - 14) << R"(" x2=")" << c(px(x))
              << R"(" y2=")" << c(y_ + 6) << R"(" stroke="#c00000" stroke-width="1" stroke-dasharray="5 3"/>)" << '\n';
      texto(px(x), yArriba_ - 18, "junta " + textoNumero(x, 2), R"( text-anchor="middle" fill="#c00000")", 10);
    }
    if (etapas == 0) texto(kMargenIzq, y_ += 20, "(no se leyó ninguna fase)", R"( fill="#c00000")", 11);
    (void)yInicio;
    // The stage that completes each span: from it on the span works in the continuous
    // beam, with its self weight.
    if (!t_.etapaQueCompleta.empty()) {
      std::string s = "Etapa que completa cada vano:";
      std::vector<int> nunca;
      for (std::size_t i = 0; i < t_.etapaQueCompleta.size(); ++i) {
        // Stages count from 1 and 0 means none. For {1, 0} the text reads "vano 1: etapa 1 · vano
        // 2: ninguna", and span 2 also gets a red line of its own below.
        const int e = t_.etapaQueCompleta[i];
        s += (i ? " · vano " : " vano ") + std::to_string(i + 1) + ": " + (e > 0 ? "etapa " + std::to_string(e) : "ninguna");
        if (e == 0) nunca.push_back(int(i) + 1);
      }
      y_ += 26;
      cuerpo_ << R"(<text class="completa" x=")" << c(20) << R"(" y=")" << c(y_) << R"(" font-size="11.00">)"
              << escapado(s) << "</text>\n";
      for (int i : nunca) {
        y_ += 15;
        texto(20, y_, "Ninguna fase completa el vano " + std::to_string(i) + ": revise las fases.", R"( fill="#c00000")",
              11);
      }
    }
    y_ += 8;
  }

  // The deck's outline in a tendon strip, with the phases cast up to stage slot `e`
  // shaded.
  void contornoTablero(double yArriba, int e) {
    // The same walk over the segments as in alzado(), so the outline matches the elevation above
    // it.
    for (std::size_t i = 0; i < t_.vanos.size(); ++i) {
      double x0 = 0;
      for (const Tramo& tr : t_.vanos[i].tramos) {
        const double x1 = std::min(double(tr.xFin), double(t_.vanos[i].luz));
        const SeccionTipo* s = tipo(tr.tipo);
        if (x1 > x0 && s != nullptr)
          cuerpo_ << R"(<rect x=")" << c(px(origen_[i] + x0)) << R"(" y=")" << c(yArriba) << R"(" width=")"
                  << c((x1 - x0) * escalaX_) << R"(" height=")" << c(canto(*s) * escalaY_)
                  << R"(" fill="#f4f4f4" stroke="#999" stroke-width="0.6"/>)" << '\n';
        x0 = std::max(x0, x1);
      }
    }
    // With netapas = 3, slot 2 shades the phases of slots 0, 1 and 2, and slot 3, the final
    // situation, shades none. The shading is translucent and goes down to the deepest section, so
    // the outline still shows through.
    const bool final = e >= t_.netapas;
    for (int k = 0; k <= std::min(e, int(t_.etapas.size()) - 1) && !final; ++k)
      for (const Fase& f : t_.etapas[k].fases)
        cuerpo_ << R"(<rect x=")" << c(px(std::min(f.xInicio, f.xFin))) << R"(" y=")" << c(yArriba) << R"(" width=")"
                << c(std::abs(f.xFin - f.xInicio) * escalaX_) << R"(" height=")" << c(cantoMax_ * escalaY_)
                << R"(" fill="#808080" fill-opacity="0.12"/>)" << '\n';
    for (double x : origen_)
      cuerpo_ << R"(<line x1=")" << c(px(x)) << R"(" y1=")" << c(yArriba + cantoMax_ * escalaY_ + 2) << R"(" x2=")"
              << c(px(x)) << R"(" y2=")" << c(yArriba + cantoMax_ * escalaY_ + 9) << R"(" stroke="#555" stroke-width="2"/>)"
              << '\n';
  }

  // Any value other than 1 and 2 is taken as stressing from both ends, which agrees with the
  // anchorages that dibujarGrupo() fills in.
  static std::string modoTesado(int tesado) {
    if (tesado == 1) return "tesado desde el origen";
    if (tesado == 2) return "tesado desde el final";
    return "tesado desde los dos extremos";
  }

  // Filled for an active anchorage, white for a passive one, as the key under the groups says.
  void anclaje(double x, double y, bool activo, const char* color) {
    cuerpo_ << R"(<circle class=")" << (activo ? "anclaje-activo" : "anclaje-pasivo") << R"(" cx=")" << c(x)
            << R"(" cy=")" << c(y) << R"(" r="3.5" fill=")" << (activo ? color : "white") << R"(" stroke=")" << color
            << R"(" stroke-width="1.2"/>)" << '\n';
  }

  void tendones() {
    // A class of 0 is reinforced concrete, as in the heading, and has no tendons to draw.
    if (t_.clase == 0) return;
    // Goes over all the slots, not just the stages up to netapas, so that the tendons stressed in
    // the final situation get their strip too.
    for (std::size_t e = 0; e < t_.etapas.size(); ++e) {
      const Etapa& etapa = t_.etapas[e];
      if (!etapa.tendonesLeidos) continue;
      const bool final = int(e) >= t_.netapas;
      titulo(final ? std::string("Tendones tesados en la situación final")
                   : "Tendones tesados en la etapa " + std::to_string(e + 1));
      // A block cut short and a block with zero groups both may leave the list empty;
      // tendonesEnteros tells them apart, so an interrupted reading is not shown as "NGRUP = 0".
      if (!etapa.tendonesEnteros) {
        y_ += 8;
        texto(kMargenIzq, y_,
              etapa.grupos.empty() ? "La lectura se detuvo en este bloque antes de leer un grupo entero (véase el error al pie)."
                                   : "La lectura se detuvo en este bloque: se dibujan los grupos leídos enteros (véase el error al pie).",
              R"( fill="#c00000")", 11);
        y_ += 4;
      }
      if (etapa.grupos.empty()) {
        if (etapa.tendonesEnteros) {
          y_ += 8;
          texto(kMargenIzq, y_, "Ningún grupo (NGRUP = 0).", R"( fill="#444")", 11);
          y_ += 4;
        }
        continue;
      }
      // All the groups of the slot are laid over one outline with the same top fibre; the outline
      // goes first, or its fills would cover the tendons.
      const double yArriba = y_ + 8;
      contornoTablero(yArriba, int(e));
      for (std::size_t k = 0; k < etapa.grupos.size(); ++k) dibujarGrupo(etapa.grupos[k], int(e), yArriba);
      y_ = yArriba + cantoMax_ * escalaY_ + 14;
      for (std::size_t k = 0; k < etapa.grupos.size(); ++k) {
        const GrupoTendones& g = etapa.grupos[k];
        y_ += 15;
        std::string s = "Grupo " + std::to_string(g.numero) + ": vano" +
                        (g.vanoFinal > g.vanoInicial ? "s " + std::to_string(g.vanoInicial) + " a " +
                                                           std::to_string(g.vanoFinal)
                                                     : " " + std::to_string(g.vanoInicial)) +
                        ", " + modoTesado(g.tesado);
        // Forces are matched to groups by position, and the list may be shorter; a group without
        // one is listed without the figure.
        if (k < etapa.fuerzas.size()) s += "; fuerza adoptada en el anclaje " + textoNumero(etapa.fuerzas[k], 1) + " T";
        cuerpo_ << R"(<line x1=")" << c(kMargenIzq) << R"(" y1=")" << c(y_ - 4) << R"(" x2=")" << c(kMargenIzq + 22)
                << R"(" y2=")" << c(y_ - 4) << R"(" stroke=")" << colorGrupo(g.numero) << R"(" stroke-width="2"/>)" << '\n';
        texto(kMargenIzq + 28, y_, s, "", 11);
      }
      y_ += 15;
      texto(kMargenIzq, y_, "● anclaje activo · ○ anclaje pasivo · niveles del tendón en m desde la cara superior", R"( fill="#444")", 10);
    }
  }

  void dibujarGrupo(const GrupoTendones& g, int e, double yArriba) {
    const char* color = colorGrupo(g.numero);
    for (std::size_t n = 0; n < g.trazados.size(); ++n) {
      // The layouts follow the spans from vanoInicial on: with vanoInicial = 2, trazados[0] is
      // span 2 and trazados[1] span 3. One that falls outside the deck is skipped, since its
      // origin and length do not exist.
      const int j = g.vanoInicial + int(n);  // span, from 1
      if (j < 1 || j > int(t_.vanos.size())) continue;
      const SpanLayout& l = g.trazados[n];
      const float luz = t_.vanos[j - 1].luz;
      const TendonProfile perfil(l, luz);
      // The points: the ends and the joints of the arcs, and enough in between for the
      // curve to read smooth.
      std::vector<double> xs = {l.XINIC, l.XINF1, l.XMIN, l.XINF2, l.XFIN};
      const int pasos = 120;
      for (int p = 0; p <= pasos; ++p) xs.push_back(l.XINIC + (double(l.XFIN) - l.XINIC) * p / pasos);
      std::sort(xs.begin(), xs.end());
      xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
      std::ostringstream puntos;
      int dibujados = 0;
      for (double x : xs) {
        // Drops joints outside the tendon and a last step that rounding may carry past XFIN; XFIN
        // itself is already in the list.
        if (x < l.XINIC || x > l.XFIN) continue;
        float nivel = 0, pendiente = 0;
        // A point for which the profile gives no level is left out, and the polyline joins its
        // neighbours straight.
        if (!perfil.at(float(x), nivel, pendiente)) continue;
        if (!std::isfinite(nivel)) continue;
        puntos << (dibujados++ ? " " : "") << c(px(origen_[j - 1] + x)) << ',' << c(py(yArriba, nivel));
      }
      // One point makes no line. The rest of this span is skipped with it, its level labels and
      // anchorages included.
      if (dibujados < 2) continue;
      cuerpo_ << R"(<polyline class="tendon" data-etapa=")" << e + 1 << R"(" data-grupo=")" << g.numero
              << R"(" data-vano=")" << j << R"(" points=")" << puntos.str() << R"(" fill="none" stroke=")" << color
              << R"(" stroke-width="1.8"/>)" << '\n';
      // The levels of the data: the low point's under it, the end's above it, and the
      // start's where the group begins.
      const std::string relleno = std::string(R"( text-anchor="middle" fill=")") + color + '"';
      // A low point at either end of the layout gets no label of its own, which would crowd the
      // one at that end.
      if (l.XMIN != l.XFIN && l.XMIN != l.XINIC)
        texto(px(origen_[j - 1] + l.XMIN), py(yArriba, l.EXMIN) + 12, textoNumero(l.EXMIN, 2), relleno.c_str(), 9);
      texto(px(origen_[j - 1] + l.XFIN), py(yArriba, l.EXFIN) - 7, textoNumero(l.EXFIN, 2), relleno.c_str(), 9);
      const bool primero = n == 0, ultimo = n + 1 == g.trazados.size();
      // With tesado = 1 the start is active and the end passive, with 2 the reverse, and otherwise
      // both are active. Inner spans get no anchorage, as the tendon runs on through them.
      if (primero) anclaje(px(origen_[j - 1] + l.XINIC), py(yArriba, l.EXORIG), g.tesado != 2, color);
      if (ultimo) anclaje(px(origen_[j - 1] + l.XFIN), py(yArriba, l.EXFIN), g.tesado != 1, color);
      if (primero) {
        texto(px(origen_[j - 1] + l.XINIC) + 6, py(yArriba, l.EXORIG) - 5, "G" + std::to_string(g.numero),
              (std::string(R"( font-weight="bold" fill=")") + color + '"').c_str(), 10);
        texto(px(origen_[j - 1] + l.XINIC) - 6, py(yArriba, l.EXORIG) + 4, textoNumero(l.EXORIG, 2),
              (std::string(R"( text-anchor="end" fill=")") + color + '"').c_str(), 9);
      }
    }
  }

  void seccionesTipo() {
    if (std::none_of(t_.tipos.begin(), t_.tipos.end(), [](const SeccionTipo& s) { return s.leida; })) return;
    titulo("Secciones tipo");
    texto(20, y_ + 6,
          "Rectángulos de igual área y canto que cada sección, con su centro de gravedad: el contorno real no está en "
          "los datos. Escala común a todas.",
          R"( fill="#444")", 11);
    y_ += 16;
    double anchoMax = 0, cantoMax = 0;
    // Finds the widest and the deepest rectangle first, because one scale has to serve all the
    // sections. The width is area over depth: 6 m² and 1.5 m give 4 m.
    for (const SeccionTipo& s : t_.tipos) {
      if (!s.leida) continue;
      if (canto(s) > 0) anchoMax = std::max(anchoMax, double(s.area) / canto(s));
      cantoMax = std::max(cantoMax, canto(s));
    }
    // The scale fits the widest in 300 px and the deepest in 110 px: for 4 m by 1.5 m, the smaller
    // of 75 and 73.3 px/m. The 1e9 stands for no limit and does no harm, since without a positive
    // depth altoRect is 0 and no rectangle is drawn.
    const double escala = std::min(anchoMax > 0 ? 300 / anchoMax : 1e9, cantoMax > 0 ? 110 / cantoMax : 1e9);
    const double celda = (kAncho - 40) / 2;
    const double altoRect = cantoMax * escala;
    int dibujadas = 0;
    for (std::size_t t = 0; t < t_.tipos.size(); ++t) {
      const SeccionTipo& s = t_.tipos[t];
      if (!s.leida) continue;
      // Two sections to a row, counted by those drawn, so an unread type leaves no hole. y_ moves
      // when a new row begins, and once more after the loop to close the last row.
      const int columna = dibujadas % 2;
      if (columna == 0 && dibujadas > 0) y_ += altoRect + 110;
      ++dibujadas;
      const double x0 = 40 + columna * celda, yTit = y_ + 20, yArriba = yTit + 14;
      texto(x0, yTit, "Sección tipo " + std::to_string(t + 1) + " (rectángulo equivalente)", R"( font-weight="bold")", 12);
      const double h = canto(s), b = h > 0 ? s.area / h : 0;
      const double xr = x0 + (320 - b * escala) / 2;
      if (h > 0 && b > 0) {
        cuerpo_ << R"(<rect class="seccion-tipo" data-tipo=")" << t + 1 << R"(" x=")" << c(xr) << R"(" y=")"
                << c(yArriba) << R"(" width=")" << c(b * escala) << R"(" height=")" << c(h * escala) << R"(" fill=")"
                << colorTipo(int(t) + 1) << R"(" stroke="#333" stroke-width="1"/>)" << '\n';
        // V.SUP is the distance from the top fibre, so the line marks the centre of gravity of the
        // real section, not the middle of the rectangle: 0.6 of 1.5 m falls at 44 of 110 px.
        const double yG = yArriba + s.vsup * escala;
        cuerpo_ << R"(<line class="centro-gravedad" data-tipo=")" << t + 1 << R"(" x1=")" << c(xr - 12) << R"(" y1=")"
                << c(yG) << R"(" x2=")" << c(xr + b * escala + 12) << R"(" y2=")" << c(yG)
                << R"(" stroke="#000" stroke-width="0.8" stroke-dasharray="6 2 1 2"/>)" << '\n';
        texto(xr + b * escala + 16, yG + 4, "c.d.g.", "", 10);
      }
      // Placed under the tallest rectangle rather than this one, so the texts of a row line up.
      // Four lines end 97 px beyond altoRect, within the 110 of the row.
      double yt = yArriba + altoRect + 18;
      const auto linea = [&](const std::string& l) {
        texto(x0, yt, l, "", 11);
        yt += 15;
      };
      linea("A = " + textoNumero(s.area, 4) + " m² · I = " + textoNumero(s.inercia, 5) + " m⁴");
      linea("V.SUP = " + metros(s.vsup, 3) + " · V.INF = " + metros(s.vinf, 3) + " · canto = " + metros(h, 3));
      std::string ancho = "ANCHO = " + metros(s.ancho, 2) + " · ancho del rectángulo A/canto = " + metros(b, 2);
      linea(ancho);
      // These figures divide by the area and the depth, so the line is left out unless both, and
      // the inertia, are positive.
      if (s.area > 0 && s.inercia > 0 && h > 0) {
        // With I = 1.2 m⁴ and A = 6 m², r² is 0.2 m²; over 0.6 × 0.9 it gives an efficiency of
        // 0.370. The minus sign below offsets the negative V.INF. If one of the distances is zero,
        // the quotient is infinite and textoNumero() writes a dash.
        const double r2 = double(s.inercia) / s.area;
        linea("radio de giro = " + metros(std::sqrt(r2), 3) + " · rendimiento = " +
              textoNumero(-r2 / (double(s.vsup) * s.vinf), 3) + " · I del rectángulo = " +
              textoNumero(b * h * h * h / 12, 5) + " m⁴");
      }
    }
    y_ += altoRect + 110;
  }

  void error() {
    // The two notices are independent: errors that let the reading go on are just counted, while
    // the one that stopped it is quoted in full below.
    if (t_.erroresLeidos > 0) {
      y_ += 26;
      texto(20, y_,
            "Los datos tienen " + std::to_string(t_.erroresLeidos) +
                (t_.erroresLeidos == 1 ? " error que no impide" : " errores que no impiden") +
                " leer el resto; el dibujo usa 0 donde un valor no se pudo leer: kavor-revisar los lista.",
            R"( font-weight="bold" fill="#c00000")", 12);
    }
    if (t_.error.empty()) return;
    y_ += 26;
    texto(20, y_, "Dibujo hasta el primer error que impide leer el resto:", R"( font-weight="bold" fill="#c00000")", 12);
    // The message, in lines of at most about 150 characters.
    std::string resto = t_.error;
    // Breaks at the last space up to position 150, and the + 1 skips that space. On the last piece
    // corte + 1 is past the end, where substr would throw; the std::min turns it into an empty
    // rest, which ends the loop.
    while (!resto.empty()) {
      std::size_t corte = resto.size();
      if (corte > 150) {
        corte = resto.rfind(' ', 150);
        if (corte == std::string::npos || corte == 0) corte = 150;
      }
      y_ += 16;
      texto(20, y_, resto.substr(0, corte), R"( fill="#c00000")", 11);
      resto = resto.substr(std::min(resto.size(), corte + 1));
    }
  }

  const Tablero& t_;
  std::vector<double> origen_;  // global abscissa of every support
  double longitud_ = 0;
  double escalaX_ = 1, escalaY_ = 1, cantoMax_ = 0;
  int factor_ = 1;
  // y_ is the cursor, in px from the top of the page; yArriba_ is the top fibre in the elevation,
  // kept for the joints.
  double y_ = 0, yArriba_ = 0, yFinAlzado_ = 0;
  std::ostringstream cuerpo_;
};

}  // namespace

// For text people read, with a decimal comma and a true minus sign: -3.14159 with 2 decimals gives
// "−3,14". Coordinates must go through c() instead, as SVG needs the point. A value that is not
// finite becomes a dash.
std::string textoNumero(double valor, int decimales) {
  if (!std::isfinite(valor)) return "—";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", std::clamp(decimales, 0, 9), valor);
  std::string s = buf;
  // "-0,00" is zero.
  if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  // The order counts: the test for zero above looks for a point, so the comma comes after it, and
  // the minus goes last because its sign takes several bytes in UTF-8.
  for (char& ch : s)
    if (ch == '.') ch = ',';
  if (s[0] == '-') s.replace(0, 1, "\u2212");
  return s;
}

std::string dibujarTablero(const Tablero& tablero) { return Dibujo(tablero).svg(); }

}  // namespace kavor::tablero
