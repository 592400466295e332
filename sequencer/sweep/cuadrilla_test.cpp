/*
 * Checks the crew's order, its parallel running, its stop and its signal masks with tasks that
 * report through shared atomics and lists. In the ordering and stop tests, spin loops bring the
 * threads to a known state before the counts are asserted, so those do not hang on timing.
 * recoger() gathers ids through esperar() under a deadline, so a missing id fails a comparison
 * instead of looping for ever.
 */
#include "sequencer/sweep/cuadrilla.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace Secuenciador;

// Collects every id handed back until `n` have come, or gives up after a few seconds.
std::vector<int> recoger(Cuadrilla& c, std::size_t n) {
  std::vector<int> todas;
  const auto hasta = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (todas.size() < n && std::chrono::steady_clock::now() < hasta) {
    // The short wait lets the deadline be looked at again about every 0.1 s while nothing comes.
    const std::vector<int> hechas = c.esperar(0.1);
    todas.insert(todas.end(), hechas.begin(), hechas.end());
  }
  return todas;
}

TEST(Cuadrilla, OneThreadTakesTheLowestNumberQueuedFirst) {
  Cuadrilla c(1);
  std::mutex m;
  std::vector<int> orden;
  std::atomic<bool> suelta{false};
  // The first task holds the thread while the others are queued out of order.
  c.encargar(100, [&] {
    while (!suelta) std::this_thread::yield();
    std::lock_guard<std::mutex> l(m);
    orden.push_back(100);
  });
  while (c.enCola() != 0) std::this_thread::yield();
  for (int id : {7, 3, 9, 1}) c.encargar(id, [&, id] {
    std::lock_guard<std::mutex> l(m);
    orden.push_back(id);
  });
  // Task 100 has left the queue but still spins on suelta, so pendientes() counts 4 queued + 1
  // running = 5.
  EXPECT_EQ(c.enCola(), 4);
  EXPECT_EQ(c.pendientes(), 5);
  suelta = true;
  EXPECT_EQ(recoger(c, 5), (std::vector<int>{100, 1, 3, 7, 9}));
  EXPECT_EQ(orden, (std::vector<int>{100, 1, 3, 7, 9}));
  EXPECT_EQ(c.pendientes(), 0);
  EXPECT_TRUE(c.esperar(0.01).empty());
}

TEST(Cuadrilla, ManyThreadsDoEveryTaskOnceSideBySide) {
  Cuadrilla c(6);
  std::atomic<int> aLaVez{0}, maximo{0};
  std::vector<std::atomic<int>> veces(200);
  for (int id = 0; id < 200; ++id)
    c.encargar(id, [&, id] {
      const int ahora = ++aLaVez;
      // A failed exchange reloads m with the current maximum, so the loop ends once this task's
      // count is stored or another thread has stored one at least as high.
      for (int m = maximo; ahora > m && !maximo.compare_exchange_weak(m, ahora);) {
      }
      // Keeps each task busy long enough for others to overlap it, which the check that maximo
      // passes 1 relies on.
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      ++veces[static_cast<std::size_t>(id)];
      --aLaVez;
    });
  std::vector<int> hechas = recoger(c, 200);
  // Six threads finish in no fixed order, so the ids are sorted before being matched with 0 to
  // 199.
  std::sort(hechas.begin(), hechas.end());
  ASSERT_EQ(hechas.size(), 200u);
  for (int id = 0; id < 200; ++id) {
    EXPECT_EQ(hechas[static_cast<std::size_t>(id)], id);
    EXPECT_EQ(veces[static_cast<std::size_t>(id)], 1) << id;
  }
  EXPECT_GT(maximo.load(), 1);
  EXPECT_LE(maximo.load(), 6);
}

TEST(Cuadrilla, AStopDropsTheQueueAndWaitsForTheTasksBeingDone) {
  Cuadrilla c(2);
  std::atomic<int> empezadas{0}, acabadas{0};
  for (int id = 0; id < 10; ++id)
    c.encargar(id, [&] {
      ++empezadas;
      while (!c.detenido()) std::this_thread::yield();
      ++acabadas;
    });
  while (empezadas < 2) std::this_thread::yield();
  c.detener();
  // Both threads spin until the stop, so the other 8 of the 10 tasks are dropped without starting.
  EXPECT_EQ(empezadas.load(), 2);
  EXPECT_EQ(acabadas.load(), 2);  // both were over when detener() returned
  EXPECT_EQ(c.pendientes(), 0);
  EXPECT_TRUE(c.esperar(0.01).empty());
}

TEST(Cuadrilla, ItsThreadsBlockEverySignal) {
  Cuadrilla c(1);
  std::atomic<bool> bloqueadas{false};
  c.encargar(1, [&] {
    sigset_t mascara;
    // With a null set the call changes nothing and just reads the thread's mask.
    pthread_sigmask(SIG_BLOCK, nullptr, &mascara);
    bloqueadas = sigismember(&mascara, SIGINT) == 1 && sigismember(&mascara, SIGTERM) == 1 &&
                 sigismember(&mascara, SIGHUP) == 1;
  });
  ASSERT_EQ(recoger(c, 1), std::vector<int>{1});
  EXPECT_TRUE(bloqueadas);
  // The thread that made the crew keeps its own mask.
  sigset_t mascara;
  pthread_sigmask(SIG_BLOCK, nullptr, &mascara);
  EXPECT_EQ(sigismember(&mascara, SIGINT), 0);
}

}  // namespace
