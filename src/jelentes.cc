#include "jelentes.h"

#include <thread>

#include "eredmeny.h"
#include "konzol.h"
#include "platform.h"

bool szal_erdemes() { return !soronkent(konzol) && std::thread::hardware_concurrency() > 1; }

konzol_jelentes::konzol_jelentes(std::string be, std::string ki, kimenet* memoria, bool szalon)
    : be_nev(std::move(be)), ki_nev(std::move(ki)), memoriaba(memoria), ny(szalon) {}

void konzol_jelentes::nevek_beolvasva(const std::array<std::string, kMaxNev + 1>& nevek) {
  std::string join_sor = "J O I N : \n";
  for (const std::string& nev : nevek)
    if (!nev.empty()) join_sor += nev + ", ";
  nyomtat(ny, {join_sor + "\n\n\n", nullptr, ""});
}

void konzol_jelentes::ujrairas_elott(const tabla& t) { var(ny, t); }

void konzol_jelentes::lepest_lat(const lepes& l) {
  if (!l.vegso) {
    nyomtat(ny, {std::string(l.cim) + "\n", l.t, "\n\n"});
    return;
  }
  // The final table: the output file and the report's end.
  const std::string_view szoveg = tabla_szovege(*l.t);
  if (memoriaba != nullptr) {
    ir(*memoriaba, szoveg);
    sorvege(*memoriaba);
    nyomtat(ny, {std::string(l.cim) + "\n", l.t, "\n"});
    eredmenyblokk(*memoriaba, *l.t);
  } else {
    eredmenyfajl fajl;
    masol(fajl, be_nev, ki_nev, szoveg);
    nyomtat(ny, {std::string(l.cim) + "\n", l.t, "\n"});
    eredmenyt_ir(fajl, *l.t);
    // The new file replaces the old one only after the report has shown the
    // final table, as when the report comes first: a run stopped while the
    // report is still printing leaves the old file.
    leallit(ny);
    lezar(fajl);
  }
  nyomtat(ny, {"Program vege, az eredmeny a(z) " + megjelenitett(ki_nev, false) + " fajlban keletkezett.\n\n",
               nullptr, ""});
}

void konzol_jelentes::vege(std::vector<tabla>&, int, std::string_view, bool) {
  // The report is printed whole before the tables it shows go, and before
  // a refusal's line.
  leallit(ny);
}
