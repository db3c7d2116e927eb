// Checks of the fast paths' preconditions. `NJ_ELLENORIZ(feltetel)` is on in
// the sanitizer and fuzz builds (NATJOIN_ELLENORZES), where a broken one ends
// the run at once with the condition and its place on standard error; in a
// release build it costs nothing.
#pragma once

#ifdef NATJOIN_ELLENORZES
#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void nj_ellenorzes_hibas(const char* feltetel, const char* fajl, int sorszam) {
  std::fprintf(stderr, "natjoin: belso hiba: %s:%d: nem teljesul: %s\n", fajl, sorszam, feltetel);
  std::abort();
}

#define NJ_ELLENORIZ(feltetel) \
  ((feltetel) ? static_cast<void>(0) : nj_ellenorzes_hibas(#feltetel, __FILE__, __LINE__))
#else
#define NJ_ELLENORIZ(feltetel) static_cast<void>(0)
#endif
