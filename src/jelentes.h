// The console report and the output file, as a watcher of the run (futas.h):
// the join line, each loaded relation, each join's result and the final
// table printed as the run goes (on a thread of the printer's own where that
// pays), then the output file written, the input's copy and the `result`
// block, to a file that replaces an old one only once whole, or to memory.
#pragma once

#include <string>

#include "futas.h"
#include "kimenet.h"
#include "nyomtato.h"

// Whether a second thread pays for itself: a processor free for it, and a
// report that is not flushed line by line to a terminal.
bool szal_erdemes();

struct konzol_jelentes : futas_figyelo {
  std::string be_nev;  // the input file, as it was named
  std::string ki_nev;  // the output file
  // When set, the output file's text gathers here and no file is written.
  kimenet* memoriaba = nullptr;
  nyomtato ny;

  konzol_jelentes(std::string be, std::string ki, kimenet* memoria, bool szalon);
  void nevek_beolvasva(const std::array<std::string, kMaxNev + 1>& nevek) override;
  void lepest_lat(const lepes& l) override;
  void ujrairas_elott(const tabla& t) override;
  void vege(std::vector<tabla>& tablak, int n, std::string_view szoveg, bool elutasitva) override;
};
