/*
 * Holds the two column tables of the sweep's results, one for design sweeps and one for lambda
 * sweeps, and hands out the one asked for. CabeceraCsv() walks the same table that Leyenda()
 * returns, so the CSV heading follows the order of the entries. That order has to match the order
 * of the values in a result row, since rows are joined by position and nothing here ties a value
 * to its column.
 */
#include "sequencer/sweep/leyenda.h"

namespace Secuenciador {

namespace {

// The `cabecera` texts repeat the words of kCabeceraSecuencia, which is a separate literal, so a
// column added, moved or renamed here has to change there too. The legend test searches
// docs/secuencia.md for each entry's four texts on one line, so even a reworded meaning must be
// copied to the document. By the figures of the strand entry, one strand carries 140 mm² × 1395
// MPa = 195.3 kN, so 100 strands stand for a Panc of 19530 kN.
const std::vector<ColumnaLeyenda> kDiseno = {
    {"LUZ", "Luz (m)", "m", "Luz de los vanos del paso."},
    {"CANTO", "Canto (m)", "m",
     "Canto del tablero del paso: vsup + vinf de la sección que escribe el motor en GEOM.TXT (4 decimales)."},
    {"Panc", "Panc (kN)", "kN",
     "Fuerza de anclaje del pretensado dimensionada por Sorvane para el paso (el archivo de datos del paso "
     "la lleva en T, Panc/10). Un paso cuyo dimensionado no encuentra fuerza conserva la del paso anterior."},
    {"VAINA(0=NO,-1=SI)", "Vaina (0 no, -1 sí)", "0 / -1",
     "-1: el criterio del nivel de la vaina gobernó Panc; 0: no la gobernó."},
    {"VT", "Tracción en construcción (0 cumple, -1 no)", "0 / -1",
     "Comprobación de tensiones de tracción en la fase de construcción, con la fuerza Panc (primera línea de "
     "FALLO.TXT de la segunda ejecución). 0: ningún punto supera la tracción admisible; -1: alguno la supera "
     "(los puntos se listan en el informe .RES del paso)."},
    {"VC", "Compresión en construcción (0 cumple, -1 no)", "0 / -1",
     "Comprobación de tensiones de compresión en la fase de construcción (segunda línea de FALLO.TXT). "
     "0: ningún punto supera la compresión admisible; -1: alguno la supera."},
    {"ST", "Tracción en situación final (0 cumple, -1 no)", "0 / -1",
     "Comprobación de tensiones de tracción en la situación final, en todas las hipótesis de combinación "
     "(tercera línea de FALLO.TXT). 0: cumple; -1: algún punto supera la tracción admisible."},
    {"SC", "Compresión en situación final (0 cumple, -1 no)", "0 / -1",
     "Comprobación de tensiones de compresión en la situación final (cuarta línea de FALLO.TXT). "
     "0: cumple; -1: algún punto supera la compresión admisible."},
    {"ELU", "ELU (0 cumple, -1 no)", "0 / -1",
     "Comprobación a flexión en estado límite último. 0: Mu alcanza MAXMOM y el acero plastifica; "
     "-1: Mu queda por debajo de MAXMOM aun con el máximo de barras que caben, o ni los cordones ni las "
     "barras alcanzan su deformación de plastificación."},
    {"@0.6''", "Cordones 0,6\"", "nº",
     "Número de cordones de 0,6\" (140 mm²) que dan Panc a la tensión de tesado de 1395 MPa."},
    {"@25", "Barras Ø25", "nº",
     "Número de barras pasivas de 25 mm en la cara inferior (separadas 0,15 m) que pide la comprobación "
     "en ELU."},
    {"Mu", "Mu (kN·m)", "kN·m", "Momento último resistente de la sección con los cordones y barras del último tanteo."},
    {"MAXMOM", "MAXMOM (kN·m)", "kN·m",
     "Mayor momento de cálculo en ELU del tablero, en todas sus secciones: el máximo de 1,35·(PP + CM) y "
     "1,35·(PP + CM) + 1,5·(SC + Carro) con las envolventes máxima y mínima."},
    {"Pkini", "Pkini (kN)", "kN",
     "Fuerza de pretensado inicial, tras pérdidas instantáneas (PINI de PERDIDAS.TXT), en la sección de MAXMOM."},
    {"Pkinf", "Pkinf (kN)", "kN",
     "Fuerza de pretensado final, tras pérdidas diferidas (PINF de PERDIDAS.TXT), en la sección de MAXMOM."},
};

// Three columns against the fifteen of a design row: a lambda row has no verdicts, so code that
// reads verdict columns must test for lambda mode first.
const std::vector<ColumnaLeyenda> kLambda = {
    {"LUZ", "Luz (m)", "m", "Luz de cada uno de los dos vanos del paso."},
    {"CANTO", "Canto (m)", "m", "Canto del tablero del paso: vsup + vinf redondeado a 3 decimales."},
    {"LAMBDA", "Lambda (m)", "m",
     "Momento hiperestático inicial del pretensado sobre el apoyo central por unidad de fuerza de anclaje "
     "(MOMHIPINI de HIPRET.TXT en la última sección del vano 1); positivo cuando tracciona la fibra inferior."},
};

}  // namespace

// The reference stays valid while the program runs. The tables are built during static
// initialisation, so another file's static initialiser must not call this.
const std::vector<ColumnaLeyenda>& Leyenda(bool lambda) { return lambda ? kLambda : kDiseno; }

std::string CabeceraCsv(bool lambda) {
  std::string s;
  for (const ColumnaLeyenda& c : Leyenda(lambda)) {
    // The separator goes before each name but the first, which leaves no ';' at the end; lambda
    // mode gives "Luz (m);Canto (m);Lambda (m)".
    if (!s.empty()) s += ';';
    // Names go in unquoted, so a `csv` text must not contain ';'. Commas, as in "(0 no, -1 sí)",
    // do not split a field.
    s += c.csv;
  }
  return s;
}

}  // namespace Secuenciador
