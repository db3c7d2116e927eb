// The printer of the console report: it prints the report's pieces in order,
// at once or on a thread of its own, which then owns `konzol` until it is
// stopped. The report is more than half of a large run's work, and the run
// goes on beside it; a table is reused only once `var` says it is printed.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "tabla.h"

// One piece of the console report: a text, the rows of a table, then another
// text. Each text is whole lines.
struct darab {
  std::string elotte;
  const tabla* t = nullptr;
  std::string utana;
};

struct nyomtato {
  std::thread szal;
  std::mutex zar;
  std::condition_variable valtozott;
  std::deque<darab> varo;             // waiting pieces, under `zar`
  const tabla* nyomtatott = nullptr;  // the table being printed, under `zar`
  bool vege = false;                  // under `zar`

  // With `szalon`, the pieces are printed on a thread of the printer's own.
  explicit nyomtato(bool szalon);
  ~nyomtato();
  nyomtato(const nyomtato&) = delete;
  nyomtato& operator=(const nyomtato&) = delete;
};

// Prints `d`, or queues it for the printer's thread.
void nyomtat(nyomtato& ny, darab d);

// Returns once the table `t` is neither waiting nor being printed.
void var(nyomtato& ny, const tabla& t);

// Prints what waits and ends the thread: `konzol` is the caller's again.
void leallit(nyomtato& ny);
