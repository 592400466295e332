// Random valid decks for tests, from a seed: one, two or three spans, reinforced or
// prestressed, options 1 to 4, cast in one stage per span or all at once, with one to
// three section types. The numbers drawn from the seed are mapped by hand (not through
// the standard distributions), so a seed gives the same deck with every library.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace kavor {

class DeckGenerator {
 public:
  explicit DeckGenerator(std::uint32_t seed) : rng_(seed) {}

  std::string deck() {
    std::string out;
    const int nv = pick(1, 3);
    const int clase = pick(0, 2);
    const int opcion = pick(1, 4);
    const int ntipos = pick(1, 3);
    const int nscon = 2 * pick(2, 12) + 1;
    const int netapas = pick(0, 1) == 0 ? 1 : nv;
    out += "TABLERO GENERADO " + std::to_string(nv) + " VANOS\n";
    line(out, {num(opcion), num(clase), num(pick(1, 3)), num(nv), num(ntipos), num(nscon), num(netapas)});

    std::vector<double> luz(static_cast<std::size_t>(nv));
    std::vector<std::string> values;
    for (double& l : luz) {
      l = pick(100, 400) / 10.0;
      values.push_back(real(l));
    }
    line(out, values);
    if (ntipos != 1) {
      for (double l : luz) {
        const int n = pick(1, 3);
        line(out, {num(n)});
        values.clear();
        for (int j = 0; j < n; ++j) values.push_back(num(pick(1, ntipos)));
        line(out, values);
        values.clear();
        for (int j = 1; j <= n; ++j) values.push_back(real(j == n ? l : l * j / (n + 1)));
        line(out, values);
      }
    }
    // Stages: all spans at once, or one span a stage, each stage in one or two phases.
    std::vector<double> start(static_cast<std::size_t>(nv) + 1, 0.0);
    for (int i = 0; i < nv; ++i) start[static_cast<std::size_t>(i) + 1] = start[static_cast<std::size_t>(i)] + luz[static_cast<std::size_t>(i)];
    std::vector<std::vector<std::pair<double, double>>> phases(static_cast<std::size_t>(netapas));
    for (int e = 0; e < netapas; ++e) {
      const double a = netapas == 1 ? 0.0 : start[static_cast<std::size_t>(e)];
      const double b = netapas == 1 ? start[static_cast<std::size_t>(nv)] : start[static_cast<std::size_t>(e) + 1];
      if (pick(0, 2) == 0) {
        const double mid = (a + b) / 2.0;
        phases[static_cast<std::size_t>(e)] = {{a, mid}, {mid, b}};
      } else {
        phases[static_cast<std::size_t>(e)] = {{a, b}};
      }
    }
    values.clear();
    for (const auto& p : phases) values.push_back(num(static_cast<int>(p.size())));
    line(out, values);
    for (const auto& p : phases)
      for (const auto& [a, b] : p) line(out, {real(a), real(b)});
    std::vector<double> vsup;
    for (int t = 0; t < ntipos; ++t) {
      const double h = pick(60, 150) / 100.0, b = pick(80, 120) / 10.0;
      const double area = b * h * pick(60, 100) / 100.0;
      const double inertia = b * h * h * h / 12.0 * pick(70, 100) / 100.0;
      vsup.push_back(h / 2.0);
      line(out, {real(area), real(inertia), real(h / 2.0), real(-h / 2.0), real(b), real(b)});
    }
    if (opcion == 1) return out;
    line(out, {"3.5E6", real(pick(3000, 4500)), real(pick(250, 400)), real(-pick(15, 35) / 100000.0),
               real(pick(15, 25) / 10.0), "1.5"});
    line(out, {"51000.0", "1.15"});
    line(out, {"170000.0", "190000.0", "1.15", real(pick(2, 5) / 100.0), real(pick(70, 80) / 100.0),
               real(pick(10, 15) / 10.0)});
    line(out, {real(pick(15, 25) / 100.0), "0.002", "0.9", "1.1"});
    line(out, {real(pick(10, 30) / 10.0), real(pick(0, 1) * 10.0), "0.4", "20.0", "20.0", "20.0",
               real(pick(4, 10) / 10.0)});
    line(out, {"1.0", "0.6", real(pick(2, 5) / 10.0)});
    if (clase == 0) return out;

    // Group 1 re-listed in every stage over the spans built so far; now and then a
    // second group over the stage's own span, and group 1 again in the final situation.
    const double h = 2.0 * vsup[0];
    for (int slot = 1; slot <= netapas + 1; ++slot) {
      const bool final = slot == netapas + 1;
      const int built = netapas == 1 || final ? nv : slot;
      std::vector<std::pair<int, std::pair<int, int>>> groups;  // number, first and last span
      if (!final || pick(0, 2) == 0) groups.push_back({1, {1, built}});
      if (!final && pick(0, 1) == 0) groups.push_back({pick(2, 20), {built, built}});
      line(out, {num(static_cast<int>(groups.size()))});
      for (const auto& [g, spans] : groups) {
        line(out, {num(g), num(spans.first), num(spans.second), num(pick(1, 3))});
        for (int j = spans.first; j <= spans.second; ++j) {
          const double l = luz[static_cast<std::size_t>(j - 1)];
          const double x0 = j == spans.first && pick(0, 3) == 0 ? pick(1, 20) / 10.0 : 0.0;
          const double xm = x0 + (l - x0) * pick(35, 60) / 100.0;
          const double xa = x0 + (xm - x0) * pick(0, 2) / 4.0;
          const double xb = xm + (l - xm) * pick(2, 4) / 4.0;
          const double e0 = -h * pick(30, 60) / 100.0, em = -h * pick(75, 90) / 100.0;
          const double ef = -h * pick(10, 60) / 100.0;
          line(out, {real(x0), real(e0), real(xa), real(em), real(xm), real(xb), real(ef), real(l)});
        }
      }
      if (opcion == 4) {
        values.clear();
        for (std::size_t k = 0; k < groups.size(); ++k) values.push_back(real(pick(500, 3000)));
        line(out, values);
      }
    }
    return out;
  }

 private:
  int pick(int lo, int hi) { return lo + static_cast<int>(rng_() % static_cast<std::uint32_t>(hi - lo + 1)); }
  static std::string num(int v) { return std::to_string(v); }
  static std::string real(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6g", v);
    return buffer;
  }
  static void line(std::string& out, const std::vector<std::string>& values) {
    for (std::size_t k = 0; k < values.size(); ++k) out += (k ? " " : "") + values[k];
    out += '\n';
  }
  std::mt19937 rng_;
};

}  // namespace kavor
