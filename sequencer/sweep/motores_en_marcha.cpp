#include "sequencer/sweep/motores_en_marcha.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "sequencer/sweep/servicios_sistema.h"
#include "sequencer/util/safe_file.h"

extern char** environ;

namespace Secuenciador {

namespace {

// What a run may keep of its console: the end of it, where the engine's own account of
// a failure stands.
constexpr std::size_t kSalidaMaxima = 1 << 20;

// While a process has closed its output but is not yet reaped, it is polled this often.
constexpr double kReintentoCierre = 0.0002;  // s

void detenerGrupo(pid_t pid) {
  ::kill(-pid, SIGKILL);  // the run and anything it started
  ::kill(pid, SIGKILL);
}

}  // namespace

MotoresEnMarcha::~MotoresEnMarcha() { detenerTodos(); }

void MotoresEnMarcha::arrancar(int id, const std::filesystem::path& programa,
                               const std::filesystem::path& carpeta, double limite) {
  const double inicio = Reloj();
  const auto noArranco = [&](int error) {
    Fin f;
    f.id = id;
    f.ejecucion.fin = EjecucionMotor::Fin::NoArranco;
    f.ejecucion.salida = Util::systemReason(error);
    listos_.push_back(std::move(f));
  };

  int tubo[2];
  if (::pipe2(tubo, O_CLOEXEC) != 0) return noArranco(errno);

  posix_spawn_file_actions_t acciones;
  posix_spawn_file_actions_init(&acciones);
  posix_spawn_file_actions_addchdir_np(&acciones, carpeta.c_str());
  posix_spawn_file_actions_addopen(&acciones, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&acciones, tubo[1], 1);
  posix_spawn_file_actions_adddup2(&acciones, tubo[1], 2);

  // The run starts with the signals as a fresh program has them, whatever this
  // process blocks or ignores, in a process group of its own.
  posix_spawnattr_t atributos;
  posix_spawnattr_init(&atributos);
  sigset_t ninguna, porDefecto;
  sigemptyset(&ninguna);
  sigemptyset(&porDefecto);
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGCHLD}) sigaddset(&porDefecto, s);
  posix_spawnattr_setsigmask(&atributos, &ninguna);
  posix_spawnattr_setsigdefault(&atributos, &porDefecto);
  posix_spawnattr_setpgroup(&atributos, 0);
  posix_spawnattr_setflags(&atributos,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

  const std::string ruta = programa.string();
  char* argumentos[] = {const_cast<char*>(ruta.c_str()), nullptr};
  pid_t pid = -1;
  const int error = posix_spawn(&pid, ruta.c_str(), &acciones, &atributos, argumentos, environ);
  posix_spawn_file_actions_destroy(&acciones);
  posix_spawnattr_destroy(&atributos);
  ::close(tubo[1]);
  if (error != 0) {
    ::close(tubo[0]);
    return noArranco(error);
  }
  Proceso p;
  p.id = id;
  p.pid = pid;
  p.salidaFd = tubo[0];
  p.inicio = inicio;
  p.limite = inicio + std::max(limite, 0.0);
  procesos_.push_back(std::move(p));
}

void MotoresEnMarcha::leer(Proceso& p) {
  char buffer[16384];
  const ssize_t n = ::read(p.salidaFd, buffer, sizeof buffer);
  if (n > 0) {
    p.salida.append(buffer, static_cast<std::size_t>(n));
    if (p.salida.size() > kSalidaMaxima) p.salida.erase(0, p.salida.size() - kSalidaMaxima / 2);
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    p.cerrada = true;
  }
}

EjecucionMotor MotoresEnMarcha::terminar(Proceso& p, int estado, EjecucionMotor::Fin fin) {
  // Whatever is still in the pipe belongs to the run; a process it left behind may
  // hold the pipe open, so what is not there now is not waited for.
  ::fcntl(p.salidaFd, F_SETFL, O_NONBLOCK);
  for (std::size_t antes = p.salida.size() + 1; !p.cerrada && p.salida.size() != antes;) {
    antes = p.salida.size();
    leer(p);
  }
  ::close(p.salidaFd);
  p.salidaFd = -1;
  EjecucionMotor r;
  r.fin = fin;
  r.salida = std::move(p.salida);
  r.duracion = Reloj() - p.inicio;
  if (fin == EjecucionMotor::Fin::Terminado) {
    if (WIFEXITED(estado)) {
      r.codigoSalida = WEXITSTATUS(estado);
    } else {
      r.codigoSalida = -1;
      if (!r.salida.empty() && r.salida.back() != '\n') r.salida += '\n';
      r.salida += "el proceso terminó de forma anormal";
    }
  }
  return r;
}

std::vector<MotoresEnMarcha::Fin> MotoresEnMarcha::esperar(double espera) {
  std::vector<Fin> hechos = std::move(listos_);
  listos_.clear();
  const double hasta = Reloj() + std::max(espera, 0.0);
  std::vector<pollfd> fds;
  for (;;) {
    // Ends and bounds first, so that a run already over is handed back without waiting.
    const double ahora = Reloj();
    for (std::size_t k = 0; k < procesos_.size();) {
      Proceso& p = procesos_[k];
      int estado = 0;
      bool fuera = false;
      bool hecho = p.cerrada && ::waitpid(p.pid, &estado, WNOHANG) == p.pid;
      if (!hecho && ahora >= p.limite) {
        detenerGrupo(p.pid);
        while (::waitpid(p.pid, &estado, 0) < 0 && errno == EINTR) {
        }
        hecho = fuera = true;
      }
      if (!hecho) {
        ++k;
        continue;
      }
      Fin f;
      f.id = p.id;
      f.ejecucion = terminar(p, estado, fuera ? EjecucionMotor::Fin::FueraDePlazo
                                              : EjecucionMotor::Fin::Terminado);
      hechos.push_back(std::move(f));
      procesos_.erase(procesos_.begin() + static_cast<std::ptrdiff_t>(k));
    }
    if (!hechos.empty() || procesos_.empty() || ahora >= hasta) return hechos;

    // Sleep until some output comes, a process closes its output, a bound falls or
    // the wait is over.
    double despierta = hasta;
    fds.clear();
    for (const Proceso& p : procesos_) {
      despierta = std::min(despierta, p.limite);
      if (p.cerrada)
        despierta = std::min(despierta, ahora + kReintentoCierre);
      else
        fds.push_back({p.salidaFd, POLLIN, 0});
    }
    const double resta = std::max(despierta - ahora, 0.0);
    timespec ts;
    ts.tv_sec = static_cast<time_t>(resta);
    ts.tv_nsec = static_cast<long>((resta - std::floor(resta)) * 1e9);
    const int n = ::ppoll(fds.data(), fds.size(), &ts, nullptr);
    if (n <= 0) continue;  // a timeout or a signal: look again
    for (const pollfd& f : fds) {
      if (f.revents == 0) continue;
      for (Proceso& p : procesos_)
        if (p.salidaFd == f.fd) leer(p);
    }
  }
}

void MotoresEnMarcha::detenerTodos() {
  for (Proceso& p : procesos_) {
    detenerGrupo(p.pid);
    int estado = 0;
    while (::waitpid(p.pid, &estado, 0) < 0 && errno == EINTR) {
    }
    ::close(p.salidaFd);
  }
  procesos_.clear();
  listos_.clear();
}

}  // namespace Secuenciador
