// The page's exports (oldal_kivonat.h).
#include "oldal_kivonat.h"

#include <cstdint>
#include <new>
#include <vector>

#include "bemenet.h"
#include "csv.h"
#include "futas.h"
#include "hiba.h"
#include "kimenet.h"
#include "sqliro.h"

// Hands one observer, the script writer or the CSV writer, the tables of the kept run or of a
// fresh one, gathers its text in a local buffer, then lays the outcome out as a record. A refusal
// or exhausted memory during the run becomes the status, and the record is still written. If
// memory runs out while writing the record, `kivonat` is left empty.
int kivonatot_ir(std::string& kivonat, oldal_futas& f, std::string_view bajtok, const char* be_nev,
                 bool sql, bool angol, bool tartott) {
  kimenet kivonat_szovege;
  sql_szkript szkript;
  szkript.be_nev = be_nev;
  szkript.ny = angol ? nyelv::angol : nyelv::magyar;
  szkript.cel = [&kivonat_szovege]() -> kimenet& { return kivonat_szovege; };
  csv_tabla csv;
  csv.cel = szkript.cel;
  csv.be_nev = be_nev;
  csv.ny = szkript.ny;
  csv.figyelmeztetesek_ide = [](int, const uzenet&, const std::string&) {};
  int kod = 0;
  std::string elutasitas;
  int sorszam = 0;
  futas_figyelo* const figyelo = sql ? static_cast<futas_figyelo*>(&szkript) : &csv;
  // Being asked for the kept run is not enough: unless `sikeres_tablai` holds too, the input is
  // run afresh.
  const bool tartottbol = tartott && sikeres_tablai(f);
  try {
    if (tartottbol) {
      lancot_bemutat(lanca(f), {figyelo});
    } else {
      const std::string_view szoveg = szoveget_betolt(bajtok);
      futas_beallitas b{be_nev};
      b.figyelmeztetesek_ide = [](int, const uzenet&, const std::string&) {};
      futtat(b, szoveg, {figyelo});
    }
  } catch (const hiba& h) {
    elutasitas = hibasor(h, be_nev, szkript.ny);
    if (!elutasitas.empty() && elutasitas.back() == '\n') elutasitas.pop_back();
    // A line number that belongs to another file would mislead here, so it becomes 0.
    sorszam = h.fajl.empty() || h.fajl == be_nev ? h.sorszam : 0;
    kod = h.kod;
  } catch (const std::bad_alloc&) {
    kod = -1;
  }
  // A run of its own gives the input's text back now, so no tables of it
  // are left.
  if (!tartottbol) tablak_nelkul(f);
  kivonat.clear();
  try {
    rekord r = rekord_kezd(kivonat);
    szam(r, "status", static_cast<std::uint32_t>(kod));
    // A failed run may have written part of its text already; none of it is passed on.
    szoveg(r, "text", kod != 0 ? std::string_view() : tartalom(kivonat_szovege));
    szoveg(r, "refusal", elutasitas);
    szam(r, "line", static_cast<std::uint32_t>(sorszam));
    rekordok(r, "differences", kod != 0 ? 0 : szkript.elteresek.size());
    // The same condition as for the count above, so that exactly as many records follow as were
    // announced.
    for (const elteres& d : kod != 0 ? std::vector<elteres>() : szkript.elteresek) {
      rekord m = rekord_kezd(kivonat);
      szam(m, "kind", static_cast<std::uint32_t>(d.fajta));
      szoveg(m, "a", d.a);
      szoveg(m, "relationA", d.relacio_a);
      szoveg(m, "b", d.b);
      szoveg(m, "relationB", d.relacio_b);
      rekord_zar(m);
    }
    rekord_zar(r);
  } catch (const std::bad_alloc&) {
    kivonat.clear();
    kod = -1;
  }
  return kod;
}
