// The platform in a web page (emscripten): no files, no terminal, no signals.
//
// The page hands the input over as bytes (inp_szovegbol) and takes the
// console report and the output file from memory, so nothing here opens a
// file: reading one fails, and the output file's replacement is never used.
// Names and bytes pass unchanged, and a line ends with "\n", as on Linux.
#include <cstdlib>
#include <new>

#include "platform.h"

const std::string_view kSorvege = "\n";

std::vector<std::string> platform_indit(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

bool bemenet_terminal() { return false; }
bool kimenet_terminal() { return false; }

int begepelt_bajt() { return EOF; }

std::string begepelt_nev(std::string nev) { return nev; }

std::string megjelenitett(const std::string& nev, bool) { return nev; }

namespace {

// The memory of `terulet_foglal`: blocks of at least 4 MiB from malloc, each
// handed out from front to back. A page runs many inputs one after the
// other, so a new input gives them all back to malloc, which keeps them for
// the next run.
struct darab {
  char* eleje;
  std::size_t meret;
  std::size_t foglalt;
};
constexpr std::size_t kDarab = std::size_t{4} << 20;
std::vector<darab> darabok;

}  // namespace

void* terulet_foglal(std::size_t n) {
  n = (n + 63) & ~std::size_t{63};
  if (darabok.empty() || darabok.back().meret - darabok.back().foglalt < n) {
    const std::size_t meret = n > kDarab ? n : kDarab;
    void* p = std::aligned_alloc(64, meret);
    if (p == nullptr) throw std::bad_alloc();
    darabok.push_back({static_cast<char*>(p), meret, 0});
  }
  darab& d = darabok.back();
  void* p = d.eleje + d.foglalt;
  d.foglalt += n;
  return p;
}

void terulet_ujrakezd() {
  for (const darab& d : darabok) std::free(d.eleje);
  darabok.clear();
}

olvasas beolvas(const std::string&, std::size_t, std::size_t, std::string_view&) {
  return {"a weboldal nem olvas fajlt", false, false};
}

bool azonos_fajl(const std::string&, const std::string&) { return false; }

// The page keeps the output file in memory (futas_beallitas::memoriaba): no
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
