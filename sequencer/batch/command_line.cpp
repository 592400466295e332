/*
 * Turns the arguments of the console program into an `Orden`, or into a usage error or help text
 * for the caller to print. `LeerOrden` first rewrites the options of several values into repeated
 * "--name=value" arguments, lets the Qt parser read the result, then copies and checks each
 * setting. The table `kMultiples` drives both the rewriting and the reading back, so a value's
 * place on the command line decides its field. Sweep fields stay as text and are not read as
 * numbers here. `PideGraficos` works on the raw `argv` alone, and `OpcionDeCampo` goes the other
 * way, from a field to its option.
 */
#include "sequencer/batch/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <array>
#include <string_view>
#include <vector>

namespace Batch {

using Secuenciador::Campo;

namespace {

// Options that take several values; the parser knows options of one value, so
// "--luz 20 30 1" is handed to it as "--luz=20 --luz=30 --luz=1". The values are taken
// as they stand, so a negative value is not mistaken for an option.
struct OpcionMultiple {
  // Without dashes: the comparison adds them, and the parser is asked for the values under this
  // same name.
  const char* nombre;
  // Has to equal `campos.size()`, since the reading back indexes `campos` up to this count.
  int valores;
  std::vector<Campo> campos;
};
// A new entry also needs a `QCommandLineOption` of the same name added to the parser in
// `LeerOrden`; otherwise its rewritten arguments are refused as unknown.
const std::array<OpcionMultiple, 3> kMultiples = {{
    {"luz", 3, {Campo::TxtLuzIni, Campo::TxtLuzFin, Campo::TxtPasoLuz}},
    {"h", 3, {Campo::TxtHini, Campo::TxtHfin, Campo::TxtPasoH}},
    {"seccion", 4, {Campo::TxtB, Campo::TxtBcort, Campo::TxtBv, Campo::Txthh}},
}};

}  // namespace

// Compares plain text and needs no Qt object, so it can be called before the application object
// exists.
bool PideGraficos(int argc, char** argv) {
  for (int k = 1; k < argc; ++k) {
    const std::string_view a = argv[k];
    // `rfind` from position 0 is a prefix test: "--graficos=g" matches, "--graficosos" does not.
    if (a == "--graficos" || a.rfind("--graficos=", 0) == 0 || a == "-graficos" || a == "--solo-graficos")
      return true;
  }
  return false;
}

// The word after the option is the placeholder that the help shows for that value. The switch has
// no default, so compilers can warn when a new `Campo` lacks its case; a value outside the
// enumeration gives an empty text.
std::string OpcionDeCampo(Campo campo) {
  switch (campo) {
    case Campo::TxtLuzIni: return "--luz INI";
    case Campo::TxtLuzFin: return "--luz FIN";
    case Campo::TxtPasoLuz: return "--luz PASO";
    case Campo::TxtHini: return "--h INI";
    case Campo::TxtHfin: return "--h FIN";
    case Campo::TxtPasoH: return "--h PASO";
    case Campo::TxtDt: return "--dt";
    case Campo::TxtB: return "--seccion B";
    case Campo::TxtBcort: return "--seccion BCORT";
    case Campo::TxtBv: return "--seccion BV";
    case Campo::Txthh: return "--seccion HH";
  }
  return "";
}

// Stops at the first error found. `orden` may be half filled by then, so it has a meaning only
// when `ok` is true and `ayuda` is false.
Lectura LeerOrden(const QStringList& argumentos) {
  Lectura r;
  // Fills `r` and returns a copy, so that a check can fail with a single return statement.
  const auto usoIncorrecto = [&r](const QString& porque) {
    r.ok = false;
    r.texto = porque.toStdString();
    return r;
  };

  QStringList args;
  for (qsizetype k = 0; k < argumentos.size(); ++k) {
    const QString& a = argumentos[k];
    const OpcionMultiple* m = nullptr;
    for (const OpcionMultiple& o : kMultiples)
      if (a == QStringLiteral("--") + QLatin1String(o.nombre) ||
          (std::string_view(o.nombre).size() == 1 && a == QStringLiteral("-") + QLatin1String(o.nombre)))
        m = &o;  // the depth range as "--h" or as "-h", the form the help prints
    // The program name is passed on unexamined, even if it looks like an option, because the
    // parser skips the first argument.
    if (m == nullptr || k == 0) {
      args << a;
      continue;
    }
    // With "--luz 20 30" after the program name there are 4 arguments and k is 1: 1 + 3 >= 4, so a
    // value is missing. This check also keeps the loop below within the list.
    if (k + m->valores >= argumentos.size())
      return usoIncorrecto(a + QStringLiteral(" necesita %1 valores").arg(m->valores));
    for (int v = 1; v <= m->valores; ++v) {
      // A negative number is a value; another option means values are missing.
      if (argumentos[k + v].startsWith(QStringLiteral("--")))
        return usoIncorrecto(a + QStringLiteral(" necesita %1 valores").arg(m->valores));
      // Joined with "=", "-1" reaches the parser as "--luz=-1" and cannot be taken for an option.
      args << (a + QStringLiteral("=") + argumentos[k + v]);
    }
    // Leaves k on the last value, and the loop's own increment moves past it: from 1 to 4, then 5.
    k += m->valores;
  }

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Barrido paramétrico de tableros de losa pretensada: para cada luz y canto escribe el "
      "archivo de paso desde la plantilla KAVOR.DAT, ejecuta kavor2, dimensiona el "
      "pretensado y deja una fila en Secuencia/Secuencia.txt (o Lambda.txt)."));
  // Has no short name "h", because "-h" is the depth range.
  const QCommandLineOption ayuda(QStringList{QStringLiteral("help")}, QStringLiteral("Muestra esta ayuda."));
  const QCommandLineOption version(QStringList{QStringLiteral("version")},
                                   QStringLiteral("Muestra la versión y termina."));
  const QCommandLineOption dir(QStringLiteral("dir"), QStringLiteral("Carpeta de trabajo (la actual si no se da)."),
                               QStringLiteral("DIR"));
  const QCommandLineOption engine(QStringLiteral("engine"),
                                  QStringLiteral("Programa de cálculo (si no: kavor2 o KAVOR2.EXE en la "
                                                 "carpeta de trabajo, junto a este programa o en el PATH)."),
                                  QStringLiteral("PATH"));
  const QCommandLineOption vanos(QStringLiteral("vanos"), QStringLiteral("Número de vanos: 1, 2 o 3 (si no se da, el de la plantilla KAVOR.DAT; una "
                                                "plantilla de otro número se rechaza)."),
                                 QStringLiteral("N"));
  const QCommandLineOption lambda(QStringLiteral("lambda"),
                                  QStringLiteral("Barrido lambda de dos vanos (Lambda.txt)."));
  const QCommandLineOption luz(QStringLiteral("luz"), QStringLiteral("Luces: inicial, final y paso, m (20 30 1)."),
                               QStringLiteral("INI FIN PASO"));
  const QCommandLineOption h(QStringLiteral("h"), QStringLiteral("Cantos: inicial, final y paso, m (0.8 1.5 0.05)."),
                             QStringLiteral("INI FIN PASO"));
  const QCommandLineOption dt(QStringLiteral("dt"), QStringLiteral("Tiempo que puede durar un cálculo (el mayor de este y 60 s) antes "
                                                 "de detenerlo; el barrido no lo espera, s (0,5)."),
                              QStringLiteral("SEG"));
  const QCommandLineOption seccion(QStringLiteral("seccion"),
                                   QStringLiteral("Sección: B, Bcort, Bv y h, m (12 8 3 0.2)."),
                                   QStringLiteral("B BCORT BV HH"));
  const QCommandLineOption jobs(QStringLiteral("jobs"),
                                QStringLiteral("Cálculos del motor a la vez (uno por procesador; con 1, "
                                               "un paso tras otro). Los archivos son los mismos."),
                                QStringLiteral("N"));
  const QCommandLineOption comprobar(QStringLiteral("comprobar"),
                                     QStringLiteral("Calcula la sección de canto H, la escribe y termina."),
                                     QStringLiteral("H"));
  const QCommandLineOption graficos(
      QStringLiteral("graficos"),
      QStringLiteral("Tras el barrido, escribe sus gráficos (panc, cordones, mapa y margen, o lambda) en la "
                     "carpeta DIR, cada uno en .png y .svg; no necesita pantalla."),
      QStringLiteral("DIR"));
  const QCommandLineOption soloGraficos(
      QStringLiteral("solo-graficos"),
      QStringLiteral("Con --graficos: no hace barrido; dibuja los gráficos de la tabla que ya está en "
                     "Secuencia (Secuencia.txt o Lambda.txt) de la carpeta de trabajo."));
  const QCommandLineOption si(
      QStringLiteral("si"),
      QStringLiteral("Secuencia también un barrido de más de 5000 pasos (sin --si se rechaza: sus "
                     "copias ocupan unos 100 KB por paso)."));
  parser.addOptions(
      {ayuda, version, dir, engine, vanos, lambda, luz, h, dt, seccion, jobs, comprobar, graficos, soloGraficos, si});
  // Makes a single-dash word one whole name, so "-h=0.8" is option h with its value and
  // "-graficos" is not split into letters.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  // `parse` only reports failure, where `process` would print the message and end the program
  // itself.
  if (!parser.parse(args)) return usoIncorrecto(parser.errorText());
  // Help and version are answered before the checks below, so "--help" works beside a stray word,
  // though not beside an unknown option.
  if (parser.isSet(ayuda)) {
    r.ok = true;
    r.ayuda = true;
    r.texto = parser.helpText().toStdString();
    return r;
  }
  if (parser.isSet(version)) {
    r.ok = true;
    r.ayuda = true;
    r.texto = "sorvane-batch " KAVOR_VERSION "\n";
    return r;
  }
  if (!parser.positionalArguments().isEmpty())
    return usoIncorrecto(QStringLiteral("argumento no esperado: ") + parser.positionalArguments().first());

  Orden& o = r.orden;
  // Runs over the enumerators from 0 to `Txthh`; one placed after `Txthh` would get no default.
  for (int c = 0; c <= static_cast<int>(Campo::Txthh); ++c)
    o.textos[static_cast<Campo>(c)] = Secuenciador::TextoPorDefecto(static_cast<Campo>(c));

  // Options given once only: a second value would be silently dropped.
  for (const QCommandLineOption* unica : {&dir, &engine, &vanos, &dt, &jobs, &comprobar, &graficos})
    if (parser.values(*unica).size() > 1)
      return usoIncorrecto(QStringLiteral("--") + unica->names().first() + QStringLiteral(" se da más de una vez"));
  for (const OpcionMultiple& m : kMultiples) {
    const QStringList valores = parser.values(QString::fromLatin1(m.nombre));
    if (valores.isEmpty()) continue;
    // Catches an option given twice (6 values for "--luz") and the joined form "--luz=20", which
    // the rewriting leaves alone and which gives just 1.
    if (valores.size() != m.valores)
      return usoIncorrecto(QStringLiteral("--%1 necesita %2 valores").arg(QLatin1String(m.nombre)).arg(m.valores));
    // Values come back in the order typed: "--seccion 12 8 3 0.2" sets `TxtB`, `TxtBcort`, `TxtBv`
    // and `Txthh`.
    for (int v = 0; v < m.valores; ++v) o.textos[m.campos[static_cast<std::size_t>(v)]] = valores[v].toStdString();
  }
  if (parser.isSet(dt)) o.textos[Campo::TxtDt] = parser.value(dt).toStdString();
  if (parser.isSet(dir)) {
    // An empty path in `Orden` means the current folder, so an empty value would pass for an
    // option not given. The same holds for the engine below.
    if (parser.value(dir).isEmpty()) return usoIncorrecto(QStringLiteral("--dir necesita una carpeta"));
    o.carpeta = parser.value(dir).toStdString();
  }
  if (parser.isSet(engine)) {
    if (parser.value(engine).isEmpty())
      return usoIncorrecto(QStringLiteral("--engine necesita un programa: la ruta del programa de cálculo"));
    o.motor = parser.value(engine).toStdString();
  }
  if (parser.isSet(vanos)) {
    const QString v = parser.value(vanos);
    // Compared as text, so "02" is refused too and the conversion below cannot fail.
    if (v != QStringLiteral("1") && v != QStringLiteral("2") && v != QStringLiteral("3"))
      return usoIncorrecto(QStringLiteral("--vanos ha de ser 1, 2 o 3, no \"") + v + QStringLiteral("\""));
    o.NumVanos = v.toInt();
  }
  if (parser.isSet(lambda)) {
    // Needs `NumVanos` already read from --vanos. `isSet` is asked first because `NumVanos` is
    // still 0 when the option is absent.
    if (parser.isSet(vanos) && o.NumVanos != 2)
      return usoIncorrecto(QStringLiteral("--lambda es un barrido de dos vanos; no admite --vanos ") +
                           parser.value(vanos));
    o.ModoLambda = true;
    o.NumVanos = 2;
  }
  if (parser.isSet(jobs)) {
    bool numero = false;
    const int n = parser.value(jobs).toInt(&numero);
    // `toInt` clears `numero` for text that is no integer or does not fit an int. 0 is refused as
    // well, since in `Orden` it stands for one run per processor.
    if (!numero || n < 1 || n > 1024)
      return usoIncorrecto(QStringLiteral("--jobs ha de ser un número entero de 1 a 1024, no \"") +
                           parser.value(jobs) + QStringLiteral("\""));
    o.trabajos = n;
  }
  if (parser.isSet(comprobar)) o.comprobarH = parser.value(comprobar).toStdString();
  o.si = parser.isSet(si);
  if (parser.isSet(graficos)) {
    if (parser.value(graficos).isEmpty()) return usoIncorrecto(QStringLiteral("--graficos necesita una carpeta"));
    o.graficos = parser.value(graficos).toStdString();
  }
  // Has to follow the reading of --graficos and --comprobar, whose results it checks.
  if (parser.isSet(soloGraficos)) {
    if (!o.graficos)
      return usoIncorrecto(QStringLiteral("--solo-graficos necesita --graficos DIR (la carpeta de los gráficos)"));
    if (o.comprobarH) return usoIncorrecto(QStringLiteral("--solo-graficos no admite --comprobar"));
    o.soloGraficos = true;
  }
  r.ok = true;
  return r;
}

}  // namespace Batch
