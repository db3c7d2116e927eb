// natjoin: the natural join of the relations in one text file, step by step.
//
// The console program: takes the two file names, loads the input file, runs
// the join (futas.h), reports a refusal, and waits for a key press, after a
// refusal too.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "bemenet.h"
#include "futas.h"
#include "hiba.h"
#include "konzol.h"
#include "platform.h"

namespace {

constexpr std::string_view kVerzio = "natjoin 1.0.0\n";
constexpr std::string_view kSugo =
    "Hasznalat: natjoin [INPUTFAJL [OUTPUTFAJL]]\n"
    "\n"
    "Az inputfajl join soraban felsorolt relaciokat balrol jobbra termeszetes\n"
    "joinnal osszekapcsolja: kiirja a betoltott relaciokat, minden\n"
    "reszeredmenyt es a vegeredmenyt, majd az outputfajlba az inputfajl\n"
    "masolatat es utana a vegeredmenyt irja, result nevu relaciokent.\n"
    "A hianyzo fajlneveket a program bekeri.\n"
    "\n"
    "Kilepesi kod: 0 siker, 1 az inputfajl nem nyithato meg,\n"
    "2 az input hibas vagy tullepi a korlatokat, 3 az outputfajl nem irhato.\n"
    "A gyanus bemenetre figyelmeztet (standard hibakimenet).\n"
    "Reszletek: ";

// Writes the refusal as one line on standard error.
int elutasitas(const hiba& h, const std::string& be_nev) {
  kiurit(konzol);
  const std::string szovegsor = hibasor(h, be_nev);
  folyamba_ir(stderr, szovegsor.data(), szovegsor.size());
  return h.kod;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arg = platform_indit(argc, argv);
  konzol_indit();
  const std::string_view elso = arg.size() == 1 ? std::string_view(arg[0]) : std::string_view();
  if (elso == "--help" || elso == "--version") {
    if (elso == "--help")
      szovegsort_ir(konzol, std::string(kSugo) + std::string(kKezikonyv));
    else
      ir(konzol, kVerzio);
    return kiurit(konzol) ? 0 : kHibasOutput;
  }

  std::string be_nev;
  try {
    if (arg.empty()) szovegsort_ir(konzol, "Adja meg az inputfajl nevet!");
    be_nev = !arg.empty() ? arg[0] : szot_olvas();
    if (arg.size() < 2) szovegsort_ir(konzol, "Adja meg az outputfajl nevet!");
    const std::string ki_nev = arg.size() >= 2 ? arg[1] : szot_olvas();

    futtat({be_nev, ki_nev, nullptr, szal_erdemes()}, fajlt_betolt(be_nev));
  } catch (const hiba& h) {
    // A window opened for the run stays until its user has read why.
    const int kod = elutasitas(h, be_nev);
    varakozas();
    return kod;
  }
  varakozas();
  if (!kiurit(konzol))
    return elutasitas(
        {kHibasOutput, "", 0,
         std::string("a konzolra iras nem sikerult: ") + std::strerror(hibakod(konzol))},
        be_nev);
  return 0;
}
