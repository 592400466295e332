// sorvane-batch started as the engineer starts it, for the tests of the console front
// end: its exit status and what it wrote on its standard output and error.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QThread>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace prueba {

struct Salida {
  int estado = -1;
  std::string out, err;
};

inline QStringList qt(const std::vector<std::string>& v) {
  QStringList l;
  for (const std::string& s : v) l << QString::fromStdString(s);
  return l;
}

// sorvane-batch started in `carpeta` with `args`, and `--jobs` as the suite runs: once
// with one engine run per processor, once (SORVANE_PRUEBA_TRABAJOS=1) one at a time. A
// stand-in that hangs writes its process id to STANDIN.PID of `carpeta`. `entorno`:
// variables to set ("NOMBRE=valor") or, with an empty value ("NOMBRE="), to remove.
// `enElHijo` runs in the child before the program starts (a limit of its own, say).
// `programa`: another program to start with `args` (a shell that starts sorvane-batch);
// then no --jobs is added.
inline void arrancar(QProcess& p, const std::filesystem::path& carpeta, std::vector<std::string> args,
                     const std::vector<std::string>& entorno = {}, std::function<void()> enElHijo = {},
                     const std::string& programa = {}) {
  p.setWorkingDirectory(QString::fromStdString(carpeta.string()));
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("STANDIN_PID"), QString::fromStdString((carpeta / "STANDIN.PID").string()));
  for (const std::string& e : entorno) {
    const std::size_t igual = e.find('=');
    const QString nombre = QString::fromStdString(e.substr(0, igual)), valor = QString::fromStdString(e.substr(igual + 1));
    if (igual == e.size() - 1) env.remove(nombre);
    else env.insert(nombre, valor);
  }
  p.setProcessEnvironment(env);
  if (enElHijo) p.setChildProcessModifier(enElHijo);
  if (!programa.empty()) {
    p.start(QString::fromStdString(programa), qt(args));
    return;
  }
  if (const char* n = std::getenv("SORVANE_PRUEBA_TRABAJOS")) args.insert(args.begin(), {"--jobs", n});
  p.start(QStringLiteral(SORVANE_BATCH), qt(args));
}

inline Salida batch(const std::filesystem::path& carpeta, const std::vector<std::string>& args,
                    const std::vector<std::string>& entorno = {}, std::function<void()> enElHijo = {},
                    const std::string& programa = {}) {
  QProcess p;
  arrancar(p, carpeta, args, entorno, std::move(enElHijo), programa);
  Salida s;
  if (!p.waitForStarted() || !p.waitForFinished(120000)) return s;
  s.estado = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  s.out = p.readAllStandardOutput().toStdString();
  s.err = p.readAllStandardError().toStdString();
  return s;
}

// The process id a hanging stand-in has written, once it has.
inline long pidDelMotor(const std::filesystem::path& archivo) {
  long pid = 0;
  for (int k = 0; k < 1000 && pid == 0; ++k) {
    std::ifstream(archivo) >> pid;
    if (pid == 0) QThread::msleep(10);
  }
  return pid;
}

}  // namespace prueba
