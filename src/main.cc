// natjoin: the natural join of the relations in one text file, step by step.
//
// The console program: takes the two file names, loads the input file, runs
// the join (futas.h), reports a refusal, and waits for a key press, after a
// refusal too. With --sql or --csv it writes the join as an SQL script
// (sqliro.h) or the final table as CSV (csv.h) instead, to a file or to
// standard output, with no report and no wait; with --check it checks
// answer files against the run (javitas.h).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "bemenet.h"
#include "csv.h"
#include "eredmeny.h"
#include "futas.h"
#include "hiba.h"
#include "javitas.h"
#include "jelentes.h"
#include "konzol.h"
#include "platform.h"
#include "sqliro.h"
#include "valtozat.h"

namespace {

constexpr std::string_view kSugo =
    "Hasznalat: natjoin [INPUTFAJL [OUTPUTFAJL]]\n"
    "           natjoin --sql INPUTFAJL [SQLFAJL]\n"
    "           natjoin --csv INPUTFAJL [CSVFAJL]\n"
    "           natjoin --csv-raw INPUTFAJL [CSVFAJL]\n"
    "           natjoin --check [--hints verdict|kinds|rows|all] [--summary CSVFAJL]\n"
    "                   [--lang hu|en] [--] INPUTFAJL VALASZ...\n"
    "\n"
    "Az inputfajl join soraban felsorolt relaciokat balrol jobbra termeszetes\n"
    "joinnal osszekapcsolja: kiirja a betoltott relaciokat, minden\n"
    "reszeredmenyt es a vegeredmenyt, majd az outputfajlba az inputfajl\n"
    "masolatat es utana a vegeredmenyt irja, result nevu relaciokent.\n"
    "A hianyzo fajlneveket a program bekeri.\n"
    "\n"
    "A --sql a joint SQL szkriptkent irja ki: minden relacio egy ideiglenes\n"
    "tabla (az adatbazis tablait nem erinti, es a szkript ujra futtathato), es\n"
    "egy SELECT ugyanazokat a sorokat adja ugyanabban a sorrendben, mint a\n"
    "natjoin (sqlite3, psql PostgreSQL 13-tol, DuckDB); elotte egy megjegyzes\n"
    "mutatja ugyanezt NATURAL JOIN-nal, vagy hogy miben ternenek el. A --csv a\n"
    "vegeredmenyt irja CSV-kent (RFC 4180, CR LF sorvegek, UTF-8 szovegnel\n"
    "bajtsorrend-jellel) egy tablazatkezelonek: a kepletkent olvashato mezok\n"
    "(=, +, -, @ kezdetuek, a szamok kivetelevel) elejere aposztrof kerul; a\n"
    "--csv-raw mindent valtozatlanul ir, egy CSV-t olvaso programnak.\n"
    "Mindegyik a join kiirasa nelkul fut, es fajlnev nelkul a standard kimenetre\n"
    "ir. Pelda: natjoin --sql be.txt | sqlite3\n"
    "\n"
    "A --check tanulok valaszfajljait veti ossze az input eredmenyevel (a valasz\n"
    "ugy irando, mint az outputfajl result blokkja; a fejlecsor elhagyhato):\n"
    "mindegyikrol egy sor (helyes; hibas, az elteresek szamaval; vagy\n"
    "olvashatatlan, a soraval), utana az elteresek, es ha egy tevhit (peldaul\n"
    "names_only, set_semantics, outer_left) megmagyarazza a hibas valaszt, annak\n"
    "kulcsa. Egy mappa a benne es az almappaiban allo minden fajlt jelenti, a\n"
    "mappan beluli utjukkal nevezve (a rejtett fajlok kivetelevel); Windowson a *\n"
    "es ? mintakat a program maga fejti ki. Tobb valasznal osszesites zarja,\n"
    "amelyet a --summary osztalyzatlapkent CSV-fajlba is ir: valasz, itelet,\n"
    "pontszam (0-100), hianyzo, folosleges, darabszam, oszlop, sor, tevhit, UTF-8\n"
    "nevek eseten bajtsorrend-jellel, hogy a tablazatkezelo jol mutassa a\n"
    "betuket. A --hints megadja, mennyit arul el: verdict csak az iteletet, kinds\n"
    "az elteresek fajtankenti szamat es a tevhitet, rows a sorokat (a bemenet\n"
    "ertekeit nem: egy hianyzo sorrol csak hogy a bemenet mely soraibol all), all\n"
    "mindent (ez az alapertelmezes). A kapcsolok barmilyen sorrendben allhatnak a\n"
    "fajlnevek elott; a -- utan csak fajlnevek jonnek. Pelda:\n"
    "  natjoin --check --summary osztalyzat.csv feladat.txt valaszok\n"
    "\n"
    "Kilepesi kod: 0 siker, 1 az inputfajl nem nyithato meg,\n"
    "2 az input hibas vagy tullepi a korlatokat (a --sql-nel: vagy SQL-ben nem\n"
    "irhato le), 3 az outputfajl nem irhato. A --check-nel 0, ha minden valasz\n"
    "helyes, es 1, ha valamelyik hibas vagy olvashatatlan.\n"
    "A gyanus bemenetre figyelmeztet (standard hibakimenet).\n"
    "Mindegyik ele irhato --lang hu vagy --lang en: a --lang en (vagy\n"
    "NATJOIN_LANG=en) a program figyelmezteteseit, elutasitasait es ezt a sugot\n"
    "angolul irja; a konzolkimenet es a kerdesek magyarok maradnak.\n";

constexpr std::string_view kHelp =
    "Usage: natjoin [INPUTFILE [OUTPUTFILE]]\n"
    "       natjoin --sql INPUTFILE [SQLFILE]\n"
    "       natjoin --csv INPUTFILE [CSVFILE]\n"
    "       natjoin --csv-raw INPUTFILE [CSVFILE]\n"
    "       natjoin --check [--hints verdict|kinds|rows|all] [--summary CSVFILE]\n"
    "               [--lang hu|en] [--] INPUTFILE ANSWER...\n"
    "\n"
    "Joins the relations that the input file's join line names from left to\n"
    "right by natural join: prints the loaded relations, every intermediate\n"
    "result and the final result, then writes into the output file a copy of the\n"
    "input file followed by the final result, as a relation named result.\n"
    "The program asks for the file names that are not given.\n"
    "\n"
    "--sql writes the join as an SQL script: a temporary table per relation\n"
    "(the database's own tables are left alone, and the script can run again),\n"
    "and one SELECT that gives the same rows in the same order as natjoin\n"
    "(sqlite3, psql of PostgreSQL 13 or later, DuckDB); a comment before it shows\n"
    "the same with NATURAL JOIN, or where that would differ. --csv writes the\n"
    "final result as CSV (RFC 4180, CR LF line ends, a byte-order mark for UTF-8\n"
    "text) for a spreadsheet: a field that it would take for a formula (starting\n"
    "with =, +, -, @, but for numbers) goes after an apostrophe; --csv-raw\n"
    "writes every field as it is, for a program that reads the CSV. Each runs\n"
    "without the report, and writes to standard output without a file name.\n"
    "Example: natjoin --sql in.txt | sqlite3\n"
    "\n"
    "--check compares learners' answer files with the input's result (an answer\n"
    "is written as the output file's result block; its header line may be left\n"
    "out): a line for each (right; wrong, with the number of differences; or\n"
    "unreadable, with its line), then the differences, and the key of a\n"
    "misconception that explains a wrong answer (names_only, set_semantics,\n"
    "outer_left and more: man natjoin). A folder stands for every file in it and\n"
    "its subfolders, each named by its path inside it (hidden files left out); on\n"
    "Windows natjoin expands * and ? itself. With more than one answer a summary\n"
    "ends it, which --summary writes to a CSV file too, a gradebook: answer,\n"
    "verdict, score (0-100), missing, extra, count, columns, line, misconception,\n"
    "after a UTF-8 byte-order mark when the names are UTF-8, so that a\n"
    "spreadsheet shows their letters. --hints says how much it tells: verdict\n"
    "only the verdict, kinds how many differences of each kind and the\n"
    "misconception, rows the rows (no value of the input: of a missing row only\n"
    "the input rows it is made of), all everything (the default). The options may\n"
    "stand in any order before the file names; after -- only file names follow.\n"
    "Example:\n"
    "  natjoin --check --summary grades.csv exercise.txt answers\n"
    "\n"
    "Exit status: 0 success, 1 the input file cannot be opened, 2 the input is\n"
    "wrong or beyond the limits (with --sql: or cannot be written in SQL), 3 the\n"
    "output file cannot be written. With --check: 0 when every answer is right,\n"
    "1 when one is wrong or unreadable.\n"
    "Suspicious input is warned of on standard error.\n"
    "Each may start with --lang hu or --lang en: --lang en (or NATJOIN_LANG=en)\n"
    "writes the program's warnings, refusals and this help in English; the\n"
    "console report and the prompts stay Hungarian.\n";

// The web page's line of --help, where the page is.
constexpr std::string_view kOldal = "Webes felulet (bongeszoben, internet nelkul is): ";
constexpr std::string_view kPage = "Web page (in a browser, offline too): ";

// Writes the refusal as one line on standard error, in `ny`.
int elutasitas(const hiba& h, const std::string& be_nev, nyelv ny) {
  kiurit(konzol);
  const std::string szovegsor = hibasor(h, be_nev, ny);
  folyamba_ir(stderr, szovegsor.data(), szovegsor.size());
  return h.kod;
}

// natjoin --sql|--csv INPUTFAJL [FAJL]: the run without its report, and its
// script or CSV written once the run is through to its final table: to the
// file, which replaces an old one only once complete, or to standard output.
// A refusal comes before the first byte.
int kivonatot_ir(const std::vector<std::string>& arg, nyelv ny) {
  const bool sql = arg[0] == "--sql";
  const std::string be_nev = arg.size() >= 2 ? arg[1] : "";
  const std::string ki_nev = arg.size() >= 3 ? arg[2] : "";
  try {
    const std::string_view szoveg = fajlt_betolt(be_nev);
    eredmenyfajl fajl;
    auto cel = [&]() -> kimenet& {
      if (ki_nev.empty()) return konzol;
      megnyit(fajl, be_nev, ki_nev);
      return fajl.ki;
    };
    sql_szkript szkript;
    szkript.be_nev = be_nev;
    szkript.cel = cel;
    szkript.ny = ny;
    csv_tabla csv;
    csv.cel = cel;
    csv.kepletvedelem = arg[0] != "--csv-raw";
    csv.be_nev = be_nev;
    csv.ny = ny;
    futas_beallitas b{be_nev};
    b.ny = ny;
    futtat(b, szoveg, {sql ? static_cast<futas_figyelo*>(&szkript) : &csv});
    if (!ki_nev.empty()) {
      lezar(fajl);
    } else if (!kiurit(konzol)) {
      elutasit(kHibasOutput, "", 0,
               {uzenet_fajta::stdout_iras, {szovegkent(std::strerror(hibakod(konzol)))}});
    }
  } catch (const hiba& h) {
    return elutasitas(h, be_nev, ny);
  }
  return 0;
}

// Whether `arg` holds --check among the options it starts with (--lang,
// --hints and --summary, each with its value, may stand before it too); then
// --check is taken off, and the rest are --check's own.
bool javitas_e(std::vector<std::string>& arg) {
  for (std::size_t i = 0; i < arg.size(); i += 2) {
    if (arg[i] == "--check") {
      arg.erase(arg.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
    if (arg[i] != "--lang" && arg[i] != "--hints" && arg[i] != "--summary") return false;
  }
  return false;
}

// natjoin --check [OPCIOK] [--] INPUTFAJL VALASZ...: the options --lang,
// --hints and --summary, each with its value, in any order before the file
// names; "--" ends them, and an unknown option before it is refused.
int javitast_futtat(std::vector<std::string> arg, nyelv ny) {
  javitas_beallitas b;
  try {
    std::size_t i = 0;
    while (i < arg.size() && arg[i].starts_with("--")) {
      const std::string& opcio = arg[i];
      if (opcio == "--") {
        ++i;
        break;
      }
      if (opcio != "--lang" && opcio != "--hints" && opcio != "--summary")
        elutasit(kHibasInput, "", 0, {uzenet_fajta::ismeretlen_kapcsolo, {szovegkent(opcio)}});
      if (i + 1 >= arg.size()) elutasit(kHibasInput, "", 0, {uzenet_fajta::hianyzo_ertek, {szovegkent(opcio)}});
      const std::string& ertek = arg[i + 1];
      if (opcio == "--summary") b.osszesites = ertek;
      else if (opcio == "--hints" && !tipp_szint_neve(ertek, b.szint))
        elutasit(kHibasInput, "", 0, {uzenet_fajta::ismeretlen_szint, {szovegkent(ertek)}});
      else if (opcio == "--lang" && !nyelv_neve(ertek, ny))
        elutasit(kHibasInput, "", 0, {uzenet_fajta::ismeretlen_nyelv, {szovegkent(ertek)}});
      i += 2;
    }
    b.ny = ny;
    if (i < arg.size()) b.be_nev = arg[i++];
    b.valaszok.assign(arg.begin() + static_cast<std::ptrdiff_t>(i), arg.end());
    if (b.be_nev.empty()) elutasit(kNincsInput, "", 0, {uzenet_fajta::nincs_inputfajl, {}});
    const int kod = valaszokat_javit(b);
    if (!kiurit(konzol))
      elutasit(kHibasOutput, "", 0,
               {uzenet_fajta::stdout_iras, {szovegkent(std::strerror(hibakod(konzol)))}});
    return kod;
  } catch (const hiba& h) {
    return elutasitas(h, b.be_nev, ny);
  }
}

// The language of the program's own words: NATJOIN_LANG, or before the
// other arguments `--lang hu` or `--lang en`, which are taken off `arg`.
// False, with the refusal in `h`, for a language it does not know.
bool nyelvet_olvas(std::vector<std::string>& arg, nyelv& ny, hiba& h) {
  if (const char* kornyezet = std::getenv("NATJOIN_LANG")) nyelv_neve(kornyezet, ny);
  if (arg.empty() || arg[0] != "--lang") return true;
  const std::string nev = arg.size() >= 2 ? arg[1] : "";
  arg.erase(arg.begin(), arg.begin() + std::min<std::ptrdiff_t>(2, std::ssize(arg)));
  if (nyelv_neve(nev, ny)) return true;
  h = {kHibasInput, "", 0, {uzenet_fajta::ismeretlen_nyelv, {szovegkent(nev)}}};
  return false;
}

// The usage of an option that takes at most so many arguments, and the
// refusal of one more: one line naming the surplus argument and the form.
struct opcio_formaja {
  std::string_view opcio;
  std::size_t legfeljebb;  // arguments, the option's own included
  std::string_view forma;     // as --help gives it
  std::string_view form;      // and in English
};
constexpr opcio_formaja kFormak[] = {
    {"--help", 1, "natjoin --help", "natjoin --help"},
    {"--version", 1, "natjoin --version", "natjoin --version"},
    {"--sql", 3, "natjoin --sql INPUTFAJL [SQLFAJL]", "natjoin --sql INPUTFILE [SQLFILE]"},
    {"--csv", 3, "natjoin --csv INPUTFAJL [CSVFAJL]", "natjoin --csv INPUTFILE [CSVFILE]"},
    {"--csv-raw", 3, "natjoin --csv-raw INPUTFAJL [CSVFAJL]", "natjoin --csv-raw INPUTFILE [CSVFILE]"},
};

// False, with the refusal in `h`, when an option is given more arguments
// than it takes. (A run without an option ignores those after its two file
// names; --check takes any number of answer files.)
bool argumentumszamot_ellenoriz(const std::vector<std::string>& arg, nyelv ny, hiba& h) {
  if (arg.empty()) return true;
  for (const opcio_formaja& f : kFormak) {
    if (arg[0] != f.opcio || arg.size() <= f.legfeljebb) continue;
    h = {kHibasInput, "", 0,
         {uzenet_fajta::folosleges_argumentum,
          {szovegkent(arg[f.legfeljebb]), szovegkent(std::string(ny == nyelv::magyar ? f.forma : f.form))}}};
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arg = platform_indit(argc, argv);
  konzol_indit();
  nyelv ny = nyelv::magyar;
  if (hiba h; !nyelvet_olvas(arg, ny, h)) return elutasitas(h, "", ny);
  if (hiba h; !argumentumszamot_ellenoriz(arg, ny, h)) return elutasitas(h, "", ny);
  const std::string_view elso = arg.size() == 1 ? std::string_view(arg[0]) : std::string_view();
  if (elso == "--help" || elso == "--version") {
    if (elso == "--help") {
      const bool magyar = ny == nyelv::magyar;
      const std::string oldal = oldal_helye();
      szovegsort_ir(konzol, std::string(magyar ? kSugo : kHelp) +
                                (oldal.empty() ? "" : std::string(magyar ? kOldal : kPage) + oldal + "\n") +
                                (magyar ? "Reszletek: " : "More: ") + std::string(kKezikonyv));
    } else {
      szovegsort_ir(konzol, "natjoin " + std::string(kValtozat));
    }
    return kiurit(konzol) ? 0 : kHibasOutput;
  }
  if (!arg.empty() && (arg[0] == "--sql" || arg[0] == "--csv" || arg[0] == "--csv-raw"))
    return kivonatot_ir(arg, ny);
  if (javitas_e(arg)) return javitast_futtat(arg, ny);

  std::string be_nev;
  try {
    if (arg.empty()) szovegsort_ir(konzol, "Adja meg az inputfajl nevet!");
    be_nev = !arg.empty() ? arg[0] : szot_olvas();
    if (arg.size() < 2) szovegsort_ir(konzol, "Adja meg az outputfajl nevet!");
    const std::string ki_nev = arg.size() >= 2 ? arg[1] : szot_olvas();

    futas_beallitas b{be_nev};
    b.ny = ny;
    konzol_jelentes jelentes(be_nev, ki_nev, nullptr, szal_erdemes());
    futtat(b, fajlt_betolt(be_nev), {&jelentes});
  } catch (const hiba& h) {
    // A window opened for the run stays until its user has read why.
    const int kod = elutasitas(h, be_nev, ny);
    varakozas();
    return kod;
  }
  varakozas();
  if (!kiurit(konzol))
    return elutasitas(
        {kHibasOutput, "", 0,
         {uzenet_fajta::konzol_iras, {szovegkent(std::strerror(hibakod(konzol)))}}},
        be_nev, ny);
  return 0;
}
