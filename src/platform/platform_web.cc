// The platform in a web page (emscripten): no files, no terminal, no signals.
//
// The page hands the input over as bytes (szoveget_betolt) and takes the
// console report and the output file from memory, so nothing here opens a
// file: reading one fails, and the output file's replacement is never used.
// Names and bytes pass unchanged, and a line ends with "\n", as on Linux.
#include <cstdlib>
#include <new>

#include "platform.h"

std::vector<std::string> platform_indit(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

bool bemenet_terminal() { return false; }
bool kimenet_terminal() { return false; }

int begepelt_bajt() { return EOF; }

namespace {

// The memory of `terulet_foglal`: blocks of at least 4 MiB from malloc, each
// handed out from front to back. A page runs many inputs one after the
// other, so a new input gives them all back to malloc, which keeps them for
// the next run.
struct blokk {
  char* eleje;
  std::size_t meret;
  std::size_t foglalt;
};
constexpr std::size_t kBlokk = std::size_t{4} << 20;
std::vector<blokk> blokkok;

}  // namespace

void* terulet_foglal(std::size_t n) {
  n = (n + 63) & ~std::size_t{63};
  if (blokkok.empty() || blokkok.back().meret - blokkok.back().foglalt < n) {
    const std::size_t meret = n > kBlokk ? n : kBlokk;
    void* p = std::aligned_alloc(64, meret);
    if (p == nullptr) throw std::bad_alloc();
    blokkok.push_back({static_cast<char*>(p), meret, 0});
  }
  blokk& d = blokkok.back();
  void* p = d.eleje + d.foglalt;
  d.foglalt += n;
  return p;
}

void terulet_ujrakezd() {
  for (const blokk& d : blokkok) std::free(d.eleje);
  blokkok.clear();
}

bool olvasasra_nyit(const std::string&, fajlkezelo&, std::string& hiba) {
  hiba = "a weboldal nem olvas fajlt";
  return false;
}

std::uint64_t ismert_meret(const fajlkezelo&) { return 0; }

long long fajlbol_olvas(fajlkezelo&, char*, std::size_t, std::string& hiba) {
  hiba = "a weboldal nem olvas fajlt";
  return -1;
}

void fajlt_bezar(fajlkezelo& f) { f.h = -1; }

bool azonos_fajl(const std::string&, const std::string&) { return false; }

bool mappa_e(const std::string&) { return false; }

std::vector<mappabeli> mappa_fajljai(const std::string&) { return {{"", "no folders in a web page"}}; }

// The page keeps the output file in memory (konzol_jelentes::memoriaba): no
// file is ever replaced.
csere_hiba csere_nyit(csere& c, const std::string&, std::string& ok) {
  c = csere{};
  ok = "a weboldal nem ir fajlt";
  return csere_hiba::nem_hozhato_letre;
}

std::string csere_befejez(csere& c, bool& foglalt) {
  foglalt = false;
  c = csere{};
  return "a weboldal nem ir fajlt";
}

void csere_elvet(csere& c) { c = csere{}; }

void billentyure_var() {}

// The page is where the program runs: it names no other.
std::string oldal_helye() { return ""; }
