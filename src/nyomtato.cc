/*
 * Prints report pieces in the order given, in the caller or on a worker thread fed by a queue. One
 * mutex guards the queue, the table in print and the stop flag; one condition variable serves the
 * worker and those waiting for a table.
 */
#include "nyomtato.h"

#include "konzol.h"
#include "tablairo.h"

namespace {

// Writes the lines of `s` to the console.
void szovegsorokat_ir(std::string_view s) {
  for (std::size_t i; (i = s.find('\n')) != std::string_view::npos; s.remove_prefix(i + 1))
    szovegsort_ir(konzol, s.substr(0, i));
}

void darabot_ir(const darab& d) {
  szovegsorokat_ir(d.elotte);
  if (d.t != nullptr) kiir(*d.t);
  szovegsorokat_ir(d.utana);
}

void fut(nyomtato& ny) {
  std::unique_lock<std::mutex> l(ny.zar);
  for (;;) {
    ny.valtozott.wait(l, [&] { return ny.vege || !ny.varo.empty(); });
    // `vege` ends the wait, but the thread returns only once the queue is empty.
    if (ny.varo.empty()) return;
    const darab d = std::move(ny.varo.front());
    ny.varo.pop_front();
    // Set under the lock that took the piece off, so `var` cannot miss the table between queue and
    // printing.
    ny.nyomtatott = d.t;
    l.unlock();
    darabot_ir(d);
    l.lock();
    ny.nyomtatott = nullptr;
    ny.valtozott.notify_all();
  }
}

}  // namespace

nyomtato::nyomtato(bool szalon) {
  if (szalon) szal = std::thread([this] { fut(*this); });
}

nyomtato::~nyomtato() { leallit(*this); }

void nyomtat(nyomtato& ny, darab d) {
  if (!ny.szal.joinable()) return darabot_ir(d);
  std::lock_guard<std::mutex> l(ny.zar);
  ny.varo.push_back(std::move(d));
  // A waiter in `var` shares this variable, so waking just one thread could miss the worker.
  ny.valtozott.notify_all();
}

void var(nyomtato& ny, const tabla& t) {
  if (!ny.szal.joinable()) return;
  std::unique_lock<std::mutex> l(ny.zar);
  ny.valtozott.wait(l, [&] {
    if (ny.nyomtatott == &t) return false;
    for (const darab& d : ny.varo)
      if (d.t == &t) return false;
    return true;
  });
}

void leallit(nyomtato& ny) {
  // After a join this makes the destructor's call do nothing.
  if (!ny.szal.joinable()) return;
  {
    std::lock_guard<std::mutex> l(ny.zar);
    ny.vege = true;
  }
  ny.valtozott.notify_all();
  ny.szal.join();
}
