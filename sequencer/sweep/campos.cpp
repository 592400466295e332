/*
 * Turns the texts of the window's fields into the numbers of a sweep and refuses those it could
 * not run with. Each reader stops at its first bad field and reports that field with its message,
 * LeerRangos inside its result and the others through an optional pointer. ComprobarBarrido works
 * on numbers already read: it applies the limits of the section fields, then tries the section at
 * each depth of the range.
 */
#include "sequencer/sweep/campos.h"

#include <cmath>

#include "sequencer/util/number_text.h"

#include "sequencer/util/leer_numero.h"

namespace Secuenciador {

// FalloCampoSeccion picks its check by comparing these names, and finds no fault in a name it does
// not know. Changing a section field's name here alone would switch its check off without any
// message.
const char* NombreCampo(Campo campo) {
  switch (campo) {
    case Campo::TxtLuzIni: return "TxtLuzIni";
    case Campo::TxtLuzFin: return "TxtLuzFin";
    case Campo::TxtPasoLuz: return "TxtPasoLuz";
    case Campo::TxtHini: return "TxtHini";
    case Campo::TxtHfin: return "TxtHfin";
    case Campo::TxtPasoH: return "TxtPasoH";
    case Campo::TxtDt: return "TxtDt";
    case Campo::TxtB: return "TxtB";
    case Campo::TxtBcort: return "TxtBcort";
    case Campo::TxtBv: return "TxtBv";
    case Campo::Txthh: return "Txthh";
  }
  return "";
}

const char* EtiquetaCampo(Campo campo) {
  switch (campo) {
    case Campo::TxtLuzIni: return "Luz Inicial";
    case Campo::TxtLuzFin: return "Luz Final";
    case Campo::TxtPasoLuz: return "Paso de Luz";
    case Campo::TxtHini: return "H Inicial";
    case Campo::TxtHfin: return "H Final";
    case Campo::TxtPasoH: return "Paso de H";
    case Campo::TxtDt: return "Delta t (seg.)";
    case Campo::TxtB: return "B";
    case Campo::TxtBcort: return "Bcort";
    case Campo::TxtBv: return "Bv";
    case Campo::Txthh: return "h";
  }
  return "";
}

const char* TextoPorDefecto(Campo campo) {
  switch (campo) {
    case Campo::TxtLuzIni: return "20";
    case Campo::TxtLuzFin: return "30";
    case Campo::TxtPasoLuz: return "1";
    case Campo::TxtHini: return "0.8";
    case Campo::TxtHfin: return "1.5";
    case Campo::TxtPasoH: return "0.05";
    case Campo::TxtDt: return "0,5";
    case Campo::TxtB: return "12";
    case Campo::TxtBcort: return "8";
    case Campo::TxtBv: return "3";
    case Campo::Txthh: return "0.2";
  }
  return "";
}

namespace {

std::optional<float> numero(const Ventana& ventana, Campo campo, std::optional<CampoErroneo>& error) {
  const std::string texto = ventana.texto(campo);
  const std::optional<float> v = Util::LeerNumero(texto);
  // Infinity and NaN are refused along with unreadable text: a final value of NaN would slip past
  // the `*b < *a` test in rango, since comparisons with NaN are false.
  if (!v || !std::isfinite(*v)) {
    error = CampoErroneo{campo, ventana.nombreCampo(campo) + ": \"" + texto + "\" no es un número"};
    return std::nullopt;
  }
  return v;
}

// One direction of the sweep: first value, last value and step.
bool rango(const Ventana& ventana, Campo ini, Campo fin, Campo paso, float& vIni, float& vFin,
           float& vPaso, int& n, std::optional<CampoErroneo>& error) {
  const auto a = numero(ventana, ini, error);
  if (!a) return false;
  const auto b = numero(ventana, fin, error);
  if (!b) return false;
  const auto p = numero(ventana, paso, error);
  if (!p) return false;
  // The values are handed out before they are checked, so after a failure the caller may hold a
  // rejected range; n is set only on success.
  vIni = *a, vFin = *b, vPaso = *p;
  if (!(*a > 0)) {
    error = CampoErroneo{ini, ventana.nombreCampo(ini) + ": " +
                                  (ini == Campo::TxtLuzIni ? "la luz" : "el canto") + " ha de ser mayor que 0"};
    return false;
  }
  if (!(*p > 0)) {
    error = CampoErroneo{paso, ventana.nombreCampo(paso) + ": el paso ha de ser mayor que 0"};
    return false;
  }
  if (*b < *a) {
    error = CampoErroneo{fin, ventana.nombreCampo(fin) + ": el valor final no puede ser menor que el inicial (" +
                                  ventana.nombreCampo(ini) + ")"};
    return false;
  }
  // The count leaves out the first value: n steps give n + 1 values, which is why the callers add
  // 1.
  const std::optional<int> pasos = ContarPasos(*a, *b, *p);
  if (!pasos) {
    error = CampoErroneo{paso, ventana.nombreCampo(paso) + ": el paso es demasiado pequeño para el rango"};
    return false;
  }
  n = *pasos;
  return true;
}

}  // namespace

// The result comes back even when a field is bad, so look at `error` before using the parameters
// or the counts. Spans are read first, and a fault there leaves the depths unread.
CamposSweep LeerRangos(const Ventana& ventana) {
  CamposSweep r;
  SweepParameters& p = r.parametros;
  if (!rango(ventana, Campo::TxtLuzIni, Campo::TxtLuzFin, Campo::TxtPasoLuz, p.LuzIni, p.LuzFin,
             p.PasoLuz, r.nL, r.error))
    return r;
  if (!rango(ventana, Campo::TxtHini, Campo::TxtHfin, Campo::TxtPasoH, p.Hini, p.Hfin, p.PasoH,
             r.nH, r.error))
    return r;
  // Each direction is bounded on its own; so is the whole sweep.
  constexpr long long kMaxPasosSweep = 1000000;
  // The cast makes the product 64 bits wide: with nL and nH both 49999 it is 2,500,000,000, too
  // much for a 32-bit int. Exactly 1,000,000 steps still pass (999 and 999).
  if (static_cast<long long>(r.nL + 1) * (r.nH + 1) > kMaxPasosSweep)
    r.error = CampoErroneo{Campo::TxtPasoH, ventana.nombreCampo(Campo::TxtPasoH) + ": el barrido tendría más de " +
                                                std::to_string(kMaxPasosSweep) + " pasos"};
  return r;
}

std::optional<double> LeerEspera(const Ventana& ventana, std::optional<CampoErroneo>* error) {
  std::optional<CampoErroneo> e;
  const auto dt = numero(ventana, Campo::TxtDt, e);
  // Zero is accepted. The test on `dt` comes first because a text that was not a number leaves
  // nothing to compare.
  if (dt && *dt < 0)
    e = CampoErroneo{Campo::TxtDt, ventana.nombreCampo(Campo::TxtDt) + ": el intervalo de tiempo no puede ser negativo"};
  // Written on success too, which clears whatever an earlier call left there.
  if (error) *error = e;
  if (e) return std::nullopt;
  return static_cast<double>(*dt);
}

std::optional<Secciones::Dimensions> LeerDimensiones(const Ventana& ventana,
                                                     std::optional<CampoErroneo>* error) {
  std::optional<CampoErroneo> e;
  Secciones::Dimensions d;
  const auto B = numero(ventana, Campo::TxtB, e);
  // Each field is read only if the one before it was, so `e` keeps the first fault, and a value in
  // `hh` means that all four were read, which the dereferences below rely on.
  const auto Bcort = B ? numero(ventana, Campo::TxtBcort, e) : std::nullopt;
  const auto Bv = Bcort ? numero(ventana, Campo::TxtBv, e) : std::nullopt;
  const auto hh = Bv ? numero(ventana, Campo::Txthh, e) : std::nullopt;
  if (error) *error = e;
  if (!hh) return std::nullopt;
  d.B = *B, d.Bcort = *Bcort, d.Bv = *Bv, d.hh = *hh;
  return d;
}

// A missing value is a fault of its own field, but a missing partner only drops the comparison:
// Bcort = 8 passes without B and fails with B = 6. Bcort may equal B, while h must stay below H.
std::optional<std::string> FalloCampoSeccion(std::string_view campo, const ValoresSeccion& v) {
  if (campo == "TxtB") {
    if (!v.B || *v.B <= 0) return "B no puede ser <= 0";
  } else if (campo == "TxtBcort") {
    if (!v.Bcort || *v.Bcort <= 0 || (v.B && *v.Bcort > *v.B)) return "Bcort no puede ser <= 0 ni mayor que B";
  } else if (campo == "TxtBv") {
    if (!v.Bv || *v.Bv <= 0 || *v.Bv > 4) return "Bv no puede ser <= 0 y la he limitado a 4m";
  } else if (campo == "TxtH") {
    if (!v.H || *v.H <= 0) return "H no puede ser <= 0";
  } else if (campo == "Txthh") {
    if (!v.hh || *v.hh <= 0 || (v.H && *v.hh >= *v.H)) return "h no puede ser <= 0 y ha de ser < H";
  }
  return std::nullopt;
}

// FalloCampoSeccion alone decides whether there is a fault; this only words it with the limits and
// the value given. The limits are repeated in these texts, so a change there has to be made here
// too.
std::optional<std::string> FalloCampoSeccionConLimites(std::string_view campo, const ValoresSeccion& v) {
  if (!FalloCampoSeccion(campo, v)) return std::nullopt;
  const auto m = [](float x) { return Util::shortestText(x, ',') + " m"; };
  const auto dado = [&m](const std::optional<float>& x) { return x ? "; se dio " + m(*x) : std::string(); };
  if (campo == "TxtB") return "B ha de ser mayor que 0" + dado(v.B);
  if (campo == "TxtBcort")
    return "Bcort ha de ser mayor que 0 y no mayor que B" + (v.B ? " (" + m(*v.B) + ")" : std::string()) + dado(v.Bcort);
  if (campo == "TxtBv") return "Bv, el vuelo de cada lado, ha de ser mayor que 0 y como mucho 4 m" + dado(v.Bv);
  if (campo == "TxtH") return "H ha de ser mayor que 0" + dado(v.H);
  // Only Txthh gets this far, because a name without a check has already returned on the first
  // line.
  return "h ha de ser mayor que 0 y menor que H" + (v.H ? " (" + m(*v.H) + ")" : std::string()) + dado(v.hh);
}

// Expects `campos` from a LeerRangos that reported no error. Returns the first fault found, or
// nothing when every depth of the range has a section.
std::optional<CampoErroneo> ComprobarBarrido(const Ventana& ventana, const CamposSweep& campos,
                                             const Secciones::Dimensions& d) {
  const auto error = [&ventana](Campo campo, const std::string& texto) {
    return CampoErroneo{campo, ventana.nombreCampo(campo) + ": " + texto};
  };
  // h is checked against the depths of the range below, not against the field H.
  const ValoresSeccion valores{d.B, d.Bcort, d.Bv, std::nullopt, d.hh};
  for (Campo campo : {Campo::TxtB, Campo::TxtBcort, Campo::TxtBv, Campo::Txthh})
    if (const auto fallo = ventana.limitesEnMensajes() ? FalloCampoSeccionConLimites(NombreCampo(campo), valores)
                                                       : FalloCampoSeccion(NombreCampo(campo), valores))
      return error(campo, *fallo);
  const SweepParameters& p = campos.parametros;
  // The first depth stands for the whole range, since LeerRangos accepts only a positive step.
  // Equality fails as well: h = 0.8 is refused when the sweep starts at 0.8.
  if (!(d.hh < CantoPaso(p, 1)))
    return error(Campo::Txthh, "h ha de ser menor que el canto más pequeño del barrido (" + ventana.nombreCampo(Campo::TxtHini) + " = " +
                                   Util::shortestText(CantoPaso(p, 1), ',') + ")");
  // Depths are numbered from 1, so nH = 14 means 15 sections to try.
  for (int j = 1; j <= campos.nH + 1; ++j) {
    const float H = CantoPaso(p, j);
    const Secciones::SectionResult s = Secciones::CalcularSeccion(d, H);
    // A failure after the first depth is put on the final value, as lowering it can take that
    // depth out of the range; the message names the depth itself.
    if (!s.ok)
      return error(j == 1 ? Campo::TxtHini : Campo::TxtHfin,
                   "la sección de canto " + Util::shortestText(H, ',') + " no existe: " + s.error);
  }
  return std::nullopt;
}

std::string PreguntaBarridoGrande(long long pasos) {
  // Adding half a million rounds to the nearest MB of 1,000,000 bytes: 1,499,999 bytes give 1 and
  // 1,500,000 give 2. The text says "más de" without comparing, so the caller must already know
  // that `pasos` is above kPasosSinPreguntar.
  const long long megas = (pasos * kBytesPorPaso + 500000) / 1000000;
  return "El barrido tiene " + std::to_string(pasos) + " pasos, más de " + std::to_string(kPasosSinPreguntar) +
         ", y sus copias en Secuencia ocuparán unos " + std::to_string(megas) + " MB de disco.";
}

}  // namespace Secuenciador
