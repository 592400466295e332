/*
 * Runs tasks on a fixed set of threads that share a queue, a list of finished ids and a count of
 * tasks in progress, all guarded by m_. A task leaves cola_, is counted in enCurso_ while it runs
 * with the mutex released, and ends as an id in hechas_, which esperar() empties. The destructor
 * calls detener() before it sets fin_, so the threads are told to leave once the running tasks are
 * over.
 */
#include "sequencer/sweep/cuadrilla.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <chrono>

namespace Secuenciador {

Cuadrilla::Cuadrilla(int hilos) {
  // The threads inherit the mask of the thread that makes them: every signal blocked
  // while they are made, and the caller's mask back afterwards.
  sigset_t todas, antes;
  sigfillset(&todas);
  pthread_sigmask(SIG_SETMASK, &todas, &antes);
  for (int k = 0; k < std::max(hilos, 1); ++k) hilos_.emplace_back([this] { trabajar(); });
  pthread_sigmask(SIG_SETMASK, &antes, nullptr);
}

Cuadrilla::~Cuadrilla() {
  detener();
  {
    std::lock_guard<std::mutex> l(m_);
    fin_ = true;
  }
  hayTarea_.notify_all();
  for (std::thread& h : hilos_) h.join();
}

void Cuadrilla::encargar(int id, std::function<void()> tarea) {
  {
    std::lock_guard<std::mutex> l(m_);
    cola_[id] = std::move(tarea);
  }
  hayTarea_.notify_one();
}

std::vector<int> Cuadrilla::esperar(double espera) {
  std::unique_lock<std::mutex> l(m_);
  if (hechas_.empty())
    hayHecha_.wait_for(l, std::chrono::duration<double>(std::max(espera, 0.0)), [this] { return !hechas_.empty(); });
  std::vector<int> hechas;
  hechas.swap(hechas_);
  return hechas;
}

int Cuadrilla::enCola() const {
  std::lock_guard<std::mutex> l(m_);
  return static_cast<int>(cola_.size());
}

int Cuadrilla::pendientes() const {
  std::lock_guard<std::mutex> l(m_);
  return static_cast<int>(cola_.size() + hechas_.size()) + enCurso_;
}

void Cuadrilla::detener() {
  std::unique_lock<std::mutex> l(m_);
  detenido_.store(true, std::memory_order_relaxed);
  cola_.clear();
  // The wait gives up m_, which a worker needs in order to lower enCurso_ after its task.
  hayHecha_.wait(l, [this] { return enCurso_ == 0; });
  hechas_.clear();
}

void Cuadrilla::trabajar() {
  std::unique_lock<std::mutex> l(m_);
  for (;;) {
    hayTarea_.wait(l, [this] { return fin_ || !cola_.empty(); });
    if (fin_) return;
    auto primera = cola_.begin();
    const int id = primera->first;
    std::function<void()> tarea = std::move(primera->second);
    cola_.erase(primera);
    ++enCurso_;
    l.unlock();
    tarea();
    l.lock();
    --enCurso_;
    hechas_.push_back(id);
    // esperar() and detener() wait on hayHecha_ for different conditions, so waking just one
    // waiter could wake the one that cannot go on yet.
    hayHecha_.notify_all();
  }
}

}  // namespace Secuenciador
