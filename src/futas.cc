#include "futas.h"

#include <array>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "join.h"
#include "result.h"

namespace {

// One piece of the console report: a text, the rows of a table, then another
// text. Each text is whole lines.
struct darab {
  std::string elotte;
  const tabla* t = nullptr;
  std::string utana;
};

void sorokat_ir(std::string_view s) {
  for (std::size_t i; (i = s.find('\n')) != std::string_view::npos; s.remove_prefix(i + 1))
    sorir(konzol, s.substr(0, i));
}

void darabot_ir(const darab& d) {
  sorokat_ir(d.elotte);
  if (d.t != nullptr) kiir(*d.t);
  sorokat_ir(d.utana);
}

// Prints the console report's pieces in order: at once, or on a thread of its
// own, which then owns `konzol` until `leallit`. On chain9 the report is more
// than half of a run's instructions, and the rest of the run goes on beside
// it: 122 million instructions on one thread became 65 and 57 on two, and
// the run's wall time went from 4.5 to 2.9 times the benchmark's floor.
struct nyomtato {
  std::thread szal;
  std::mutex zar;
  std::condition_variable valtozott;
  std::deque<darab> varo;             // waiting pieces, under `zar`
  const tabla* nyomtatott = nullptr;  // the table being printed, under `zar`
  bool vege = false;                  // under `zar`

  explicit nyomtato(bool szalon) {
    if (szalon) szal = std::thread([this] { fut(); });
  }
  ~nyomtato() { leallit(); }

  void fut() {
    std::unique_lock<std::mutex> l(zar);
    for (;;) {
      valtozott.wait(l, [this] { return vege || !varo.empty(); });
      if (varo.empty()) return;
      const darab d = std::move(varo.front());
      varo.pop_front();
      nyomtatott = d.t;
      l.unlock();
      darabot_ir(d);
      l.lock();
      nyomtatott = nullptr;
      valtozott.notify_all();
    }
  }

  void nyomtat(darab d) {
    if (!szal.joinable()) return darabot_ir(d);
    std::lock_guard<std::mutex> l(zar);
    varo.push_back(std::move(d));
    valtozott.notify_all();
  }

  // Returns once `t` is neither waiting nor being printed.
  void var(const tabla& t) {
    if (!szal.joinable()) return;
    std::unique_lock<std::mutex> l(zar);
    valtozott.wait(l, [&] {
      if (nyomtatott == &t) return false;
      for (const darab& d : varo)
        if (d.t == &t) return false;
      return true;
    });
  }

  // Prints what waits and ends the thread: `konzol` is the caller's again.
  void leallit() {
    if (!szal.joinable()) return;
    {
      std::lock_guard<std::mutex> l(zar);
      vege = true;
    }
    valtozott.notify_all();
    szal.join();
  }
};

void lepest_jelez(const futas_beallitas& b, std::string_view cim, const tabla& t,
                  const tabla* bal = nullptr, const tabla* jobb = nullptr) {
  if (b.lepes_figyelo != nullptr) b.lepes_figyelo(b.adat, lepes{cim, &t, bal, jobb});
}

}  // namespace

bool szal_erdemes() { return !konzol.soronkent && std::thread::hardware_concurrency() > 1; }

void futtat(const futas_beallitas& b) {
  std::array<std::string, kMaxNev + 1> nevek;
  const int n = nevbeolvas(nevek);
  std::string join_sor = "J O I N : \n";
  for (int j = 1; j <= n; ++j) join_sor += nevek[j] + ", ";
  sorokat_ir(join_sor + "\n\n\n");

  std::vector<tabla> tablak(n + 2);  // relations 1 to n, then the two result tables
  nyomtato ny(b.szalon);             // prints them, and is done before they go
  elofeltolt();
  for (int j = 1; j <= n; ++j) {
    feltolt(tablak[j - 1]);
    const std::string cim = std::to_string(j) + ". MATRIX : ";
    lepest_jelez(b, cim, tablak[j - 1]);
    ny.nyomtat({cim + "\n", &tablak[j - 1], "\n\n"});
  }

  // Join from left to right; the two result tables take turns as target.
  constexpr std::string_view kReszeredmeny = "PILLANATNYI RESULT-TABLA :";
  const tabla* vegso = &tablak[0];
  for (int j = 2; j <= n; ++j) {
    tabla& cel = vegso == &tablak[n] ? tablak[n + 1] : tablak[n];
    ny.var(cel);
    urit(cel);
    join(*vegso, tablak[j - 1], cel);
    lepest_jelez(b, kReszeredmeny, cel, vegso, &tablak[j - 1]);
    ny.nyomtat({std::string(kReszeredmeny) + "\n", &cel, "\n\n"});
    vegso = &cel;
  }

  // Write the output file and show the final table.
  constexpr std::string_view kVegso = "-----------------JOIN EREDMENYTABLA------------------";
  if (b.memoriaba != nullptr) {
    ir(*b.memoriaba, inp.szoveg);
    sorvege(*b.memoriaba);
    ny.nyomtat({std::string(kVegso) + "\n", vegso, "\n"});
    eredmenyblokk(*b.memoriaba, *vegso);
  } else {
    eredmenyfajl kimenet_fajl;
    masol(kimenet_fajl, b.be_nev, b.ki_nev, inp.szoveg);
    ny.nyomtat({std::string(kVegso) + "\n", vegso, "\n"});
    eredmenyt_ir(kimenet_fajl, *vegso);
    // The new file replaces the old one only after the report has shown the
    // final table, as when the report comes first: a run stopped while the
    // report is still printing leaves the old file.
    ny.leallit();
    lezar(kimenet_fajl);
  }
  ny.nyomtat({"Program vege, az eredmeny a(z) " + megjelenitett(b.ki_nev, false) +
                  " fajlban keletkezett.\n\n",
              nullptr, ""});
}
