// natjoin: the natural join of the relations in one text file, step by step.
//
// The run: take the two file names, load the relation blocks that the join
// line counts and print each, join them from left to right with two result
// tables taking turns, print every intermediate result and the final one,
// write the input's copy and the `result` block to the output file, name it,
// and wait for a key press.
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "hiba.h"
#include "join.h"
#include "konzol.h"
#include "platform.h"
#include "relations.h"
#include "result.h"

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
    "Reszletek: man natjoin\n";

// Writes the refusal as one line on standard error.
int elutasitas(hiba h, const std::string& be_nev) {
  kiurit(konzol);
  if (h.fajl.empty() && h.kod == kHibasInput) h.fajl = be_nev;
  std::string sor = "natjoin: ";
  if (!h.fajl.empty())
    sor += h.fajl + (h.sorszam > 0 ? ":" + std::to_string(h.sorszam) : "") + ": ";
  sor = megjelenitett(sor + h.uzenet, true) + "\n";
  std::fwrite(sor.data(), 1, sor.size(), stderr);
  return h.kod;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arg = platform_indit(argc, argv);
  konzol_indit();
  const std::string_view elso = arg.size() == 1 ? std::string_view(arg[0]) : std::string_view();
  if (elso == "--help" || elso == "--version") {
    ir(konzol, elso == "--help" ? kSugo : kVerzio);
    return kiurit(konzol) ? 0 : kHibasOutput;
  }

  std::string be_nev;
  std::string ki_nev;
  try {
    if (arg.empty()) sorir(konzol, "Adja meg az inputfajl nevet!");
    be_nev = !arg.empty() ? arg[0] : szot_olvas();
    if (arg.size() < 2) sorir(konzol, "Adja meg az outputfajl nevet!");
    ki_nev = arg.size() >= 2 ? arg[1] : szot_olvas();

    // Load the relations that the join line counts, in file order.
    std::array<std::string, kMaxNev + 1> nevek;
    inp_megnyit(be_nev);
    const int n = nevbeolvas(nevek);
    sorir(konzol, "J O I N : ");
    for (int j = 1; j <= n; ++j) ir(konzol, nevek[j] + ", ");
    sorvege(konzol);
    sorvege(konzol);
    sorvege(konzol);
    std::vector<tabla> tablak(n + 2);  // relations 1 to n, then the two result tables
    elofeltolt();
    for (int j = 1; j <= n; ++j) {
      feltolt(tablak[j - 1]);
      sorir(konzol, std::to_string(j) + ". MATRIX : ");
      kiir(tablak[j - 1]);
      sorvege(konzol);
      sorvege(konzol);
    }

    // Join from left to right; the two result tables take turns as target.
    const tabla* vegso = &tablak[0];
    for (int j = 2; j <= n; ++j) {
      tabla& cel = vegso == &tablak[n] ? tablak[n + 1] : tablak[n];
      urit(cel);
      join(*vegso, tablak[j - 1], cel);
      vegso = &cel;
    }

    // Write the output file and show the final table.
    eredmenyfajl kimenet_fajl;
    masol(kimenet_fajl, be_nev, ki_nev, inp.szoveg);
    sorir(konzol, "-----------------JOIN EREDMENYTABLA------------------");
    kiir(*vegso);
    sorvege(konzol);
    ment(kimenet_fajl, *vegso);
    sorir(konzol, "Program vege, az eredmeny a(z) " + megjelenitett(ki_nev, false) +
                      " fajlban keletkezett.");
    sorvege(konzol);
  } catch (const hiba& h) {
    return elutasitas(h, be_nev);
  }
  varakozas();
  if (!kiurit(konzol))
    return elutasitas(
        {kHibasOutput, "", 0,
         std::string("a konzolra iras nem sikerult: ") + std::strerror(konzol.hibakod)},
        be_nev);
  return 0;
}
