#include "sequencer/sweep/campos.h"

#include <cmath>

#include "sequencer/util/leer_numero.h"

namespace Secuenciador {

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
  if (!v || !std::isfinite(*v)) {
    error = CampoErroneo{campo, std::string(NombreCampo(campo)) + ": \"" + texto + "\" no es un número"};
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
  vIni = *a, vFin = *b, vPaso = *p;
  if (!(*p > 0)) {
    error = CampoErroneo{paso, std::string(NombreCampo(paso)) + ": el paso ha de ser mayor que 0"};
    return false;
  }
  if (*b < *a) {
    error = CampoErroneo{fin, std::string(NombreCampo(fin)) + ": el valor final no puede ser menor que el inicial (" +
                                  std::string(NombreCampo(ini)) + ")"};
    return false;
  }
  const std::optional<int> pasos = ContarPasos(*a, *b, *p);
  if (!pasos) {
    error = CampoErroneo{paso, std::string(NombreCampo(paso)) + ": el paso es demasiado pequeño para el rango"};
    return false;
  }
  n = *pasos;
  return true;
}

}  // namespace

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
  if (static_cast<long long>(r.nL + 1) * (r.nH + 1) > kMaxPasosSweep)
    r.error = CampoErroneo{Campo::TxtPasoH, "TxtPasoH: el barrido tendría más de " +
                                                std::to_string(kMaxPasosSweep) + " pasos"};
  return r;
}

std::optional<double> LeerEspera(const Ventana& ventana, std::optional<CampoErroneo>* error) {
  std::optional<CampoErroneo> e;
  const auto dt = numero(ventana, Campo::TxtDt, e);
  if (dt && *dt < 0)
    e = CampoErroneo{Campo::TxtDt, "TxtDt: el intervalo de tiempo no puede ser negativo"};
  if (error) *error = e;
  if (e) return std::nullopt;
  return static_cast<double>(*dt);
}

std::optional<Secciones::Dimensions> LeerDimensiones(const Ventana& ventana,
                                                     std::optional<CampoErroneo>* error) {
  std::optional<CampoErroneo> e;
  Secciones::Dimensions d;
  const auto B = numero(ventana, Campo::TxtB, e);
  const auto Bcort = B ? numero(ventana, Campo::TxtBcort, e) : std::nullopt;
  const auto Bv = Bcort ? numero(ventana, Campo::TxtBv, e) : std::nullopt;
  const auto hh = Bv ? numero(ventana, Campo::Txthh, e) : std::nullopt;
  if (error) *error = e;
  if (!hh) return std::nullopt;
  d.B = *B, d.Bcort = *Bcort, d.Bv = *Bv, d.hh = *hh;
  return d;
}

}  // namespace Secuenciador
