// A crew of threads for the work of a sweep's steps that does not depend on the sweep's
// order: each thread takes the earliest task queued (by the number it was given, the
// step's), does it, and hands its number back to the thread that queued it, which
// collects the numbers of the tasks done as they come. The sweep's own thread keeps what
// depends on the order (the force carried from design to design, the rows, the
// messages, the window).
//
// The threads start with every signal blocked: a signal meant for the sweep reaches
// its own thread, and a stop is asked through detener(), which the tasks look at.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace Secuenciador {

class Cuadrilla {
 public:
  // `hilos` threads, at least one.
  explicit Cuadrilla(int hilos);
  // Asks every task to stop, drops those still queued and waits for the others.
  ~Cuadrilla();
  Cuadrilla(const Cuadrilla&) = delete;
  Cuadrilla& operator=(const Cuadrilla&) = delete;

  // Queues `tarea` under the number `id`; the lowest number queued is taken first. An
  // id is queued at most once at a time.
  void encargar(int id, std::function<void()> tarea);

  // The ids of the tasks done since the last call, in the order they were done. When
  // none has been, waits for the first at most `espera` seconds, and returns nothing if
  // none came.
  std::vector<int> esperar(double espera);

  // Tasks queued and not yet started.
  int enCola() const;
  // Tasks queued, being done, or done and not yet collected by esperar().
  int pendientes() const;

  // From now on every task should stop as soon as it can (detenido() says so); the
  // tasks still queued are dropped, and the call returns once those being done are over.
  void detener();
  bool detenido() const { return detenido_.load(std::memory_order_relaxed); }

 private:
  void trabajar();

  mutable std::mutex m_;
  std::condition_variable hayTarea_, hayHecha_;
  std::map<int, std::function<void()>> cola_;
  std::vector<int> hechas_;
  int enCurso_ = 0;
  bool fin_ = false;
  std::atomic<bool> detenido_{false};
  std::vector<std::thread> hilos_;
};

}  // namespace Secuenciador
