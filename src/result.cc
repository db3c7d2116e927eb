/*
 * Writes the output file in two calls on one `eredmenyfajl`: `masol` opens the target and copies
 * the given text, then `ment` appends the result block and closes. A regular or new target is
 * built as a temporary file beside it and renamed over it only after a successful close, so an
 * earlier failure keeps the old content. Other targets are written directly and may stay
 * incomplete. An empty `ideiglenes` marks that direct case, and the destructor clears up an
 * unfinished run.
 */
#include "result.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace fs = std::filesystem;

namespace {

[[noreturn]] void elutasit(const eredmenyfajl& f, std::string szoveg, int hibakod) {
  if (hibakod != 0) szoveg += std::string(": ") + std::strerror(hibakod);
  throw hiba{kHibasOutput, f.nev, 0, std::move(szoveg)};
}

// Follows symbolic links to the file they name, which need not exist yet.
fs::path link_cel(fs::path p) {
  std::error_code ec;
  // The limit of 40 steps ends a cycle of links.
  for (int i = 0; i < 40 && fs::is_symlink(p, ec); ++i) {
    const fs::path cel = fs::read_symlink(p, ec);
    if (ec) break;
    // A relative link counts from the directory that holds it.
    p = cel.is_absolute() ? cel : p.parent_path() / cel;
  }
  return p;
}

// Creates a new file beside `hova` under a name that no file has yet.
std::FILE* ideiglenes_letrehoz(const fs::path& hova, fs::path& nev) {
  std::random_device veletlen;
  for (int proba = 0; proba < 100; ++proba) {
    std::string fajlnev = ".";
    fajlnev += hova.filename().string();
    fajlnev += ".natjoin-";
    fajlnev += std::to_string(veletlen() % 1000000);
    nev = hova.parent_path() / fajlnev;
    // The `x` mode fails on an existing file instead of truncating it; only that failure is worth
    // another name.
    if (std::FILE* f = std::fopen(nev.c_str(), "wbx")) return f;
    if (errno != EEXIST) break;
  }
  nev.clear();
  return nullptr;
}

// Can run twice, from `irasi_hiba` and then the destructor, because it resets both members.
void torol_ideiglenes(eredmenyfajl& f) {
  if (f.ki.cel != nullptr) std::fclose(f.ki.cel);
  f.ki.cel = nullptr;
  std::error_code ec;
  if (!f.ideiglenes.empty()) fs::remove(f.ideiglenes, ec);
  f.ideiglenes.clear();
}

// Refuses after a failed write or close, removing the temporary file.
[[noreturn]] void irasi_hiba(eredmenyfajl& f, int hibakod) {
  // Read first, since the cleanup empties `ideiglenes`.
  const bool kozvetlen = f.ideiglenes.empty();
  torol_ideiglenes(f);
  elutasit(f,
           kozvetlen ? "az outputfajl irasa nem sikerult, a fajl hianyos maradhatott"
                     : "az outputfajl irasa nem sikerult, a korabbi tartalma megmaradt",
           hibakod);
}

}  // namespace

eredmenyfajl::~eredmenyfajl() { torol_ideiglenes(*this); }

void masol(eredmenyfajl& f, const std::string& be_nev, const std::string& ki_nev,
           std::string_view szoveg) {
  f.nev = ki_nev;
  if (ki_nev.empty()) throw hiba{kHibasOutput, "", 0, "nincs megadva outputfajl"};
  std::error_code ec;
  // Compares the files, not the spellings, before any open could truncate the input.
  if (fs::equivalent(be_nev, ki_nev, ec))
    elutasit(f, "az outputfajl azonos az inputfajllal, nem irom felul", 0);

  f.hova = link_cel(ki_nev);
  const fs::file_status allapot = fs::status(f.hova, ec);
  std::FILE* cel = nullptr;
  if (fs::exists(allapot) && !fs::is_regular_file(allapot)) {
    cel = std::fopen(ki_nev.c_str(), "wb");
    if (cel == nullptr) elutasit(f, "az outputfajl nem nyithato meg irasra", errno);
  } else {
    // The rename needs no write permission on the old file itself, so this is tested by opening it
    // for append.
    if (fs::exists(allapot)) {
      // A file that may not be written keeps its content.
      std::FILE* probe = std::fopen(f.hova.c_str(), "ab");
      if (probe == nullptr) elutasit(f, "az outputfajl nem irhato", errno);
      std::fclose(probe);
    }
    cel = ideiglenes_letrehoz(f.hova, f.ideiglenes);
    if (cel == nullptr) elutasit(f, "az outputfajl nem hozhato letre", errno);
    if (fs::exists(allapot)) fs::permissions(f.ideiglenes, allapot.permissions(), ec);
  }
  f.ki.cel = cel;
  ir(f.ki, szoveg);
  sorvege(f.ki);
  if (f.ki.hibas) irasi_hiba(f, f.ki.hibakod);
}

void eredmenyblokk(kimenet& ki, const tabla& t) {
  sorvege(ki);
  ir(ki, "result(");
  for (int k = 0; k < t.oszlop; ++k) {
    if (k > 0) ir(ki, ", ");
    ir(ki, ujratagol(ertek(t, 0, k)));
  }
  ir(ki, ")");
  sorvege(ki);
  sorolvaso o = olvaso(t);
  // The reader holds at most `kMaxOszlop` columns.
  const int n = std::clamp(t.oszlop, 0, kMaxOszlop);
  for (int r = 1; r < t.sor; ++r) {
    sorra_all(o, t, r);
    // Each value followed by a comma; the last comma becomes the line end.
    char* p = helyet(ki, 1);
    char* vege = ki.puffer.data() + ki.puffer.size();
    for (int k = 0; k < n; ++k) {
      const std::string_view v = ertek(o, k);
      if (static_cast<std::size_t>(vege - p) < v.size() + 17) {
        // Bytes written through `p` are not yet counted in `hossz`, so it is brought up to date
        // before asking for room, and both pointers are taken anew.
        ki.hossz = static_cast<std::size_t>(p - ki.puffer.data());
        p = helyet(ki, v.size() + 17);
        vege = ki.puffer.data() + ki.puffer.size();
      }
      masol_ertek(p, v, o.szoveg_vege);
      p += v.size();
      *p++ = ',';
    }
    // Without columns there is no comma to step back over.
    if (n > 0) --p;
    ki.hossz = static_cast<std::size_t>(p - ki.puffer.data());
    sorvege(ki);
  }
}

void ment(eredmenyfajl& f, const tabla& t) {
  kimenet& ki = f.ki;
  eredmenyblokk(ki, t);
  if (!kiurit(ki)) irasi_hiba(f, ki.hibakod);
  const int lezaras = std::fclose(ki.cel);
  // A stream is gone even when `fclose` fails, so the cleanup must not close it again.
  ki.cel = nullptr;
  if (lezaras != 0) irasi_hiba(f, errno);
  if (!f.ideiglenes.empty()) {
    std::error_code ec;
    fs::rename(f.ideiglenes, f.hova, ec);
    if (ec) irasi_hiba(f, ec.value());
    f.ideiglenes.clear();
  }
}

// Puts a blank before a final "int", or else before the last 'c' unless the name ends in 't':
// "idint" gives "id int", "nevchar(10)" gives "nev char(10)", while "cikk" stays whole because its
// 'c' is at 0.
std::string ujratagol(std::string_view nev) {
  const std::size_t L = nev.size();
  std::size_t hely = std::string_view::npos;  // where the blank goes
  if (L >= 3 && nev.substr(L - 3) == "int") {
    hely = L - 3;
  } else if (L >= 2 && nev.back() != 't') {
    const std::size_t c = nev.rfind('c');
    if (c != std::string_view::npos && c >= 1) hely = c;
  }
  if (hely == std::string_view::npos) return std::string(nev);
  std::string ki(nev.substr(0, hely));
  ki += ' ';
  ki += nev.substr(hely);
  return ki;
}
