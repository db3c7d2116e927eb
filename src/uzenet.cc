/*
 * Turns a message, a kind and its values, into text by filling the kind's template in the language
 * asked for. A value may itself hold messages, so filling a template and writing a value call each
 * other until only plain text is left. Apart from this, bytes are quoted here for showing inside a
 * message.
 */
#include "uzenet.h"

#include <string>
#include <utility>

#include "utf8.h"

namespace {

void ertekbe(std::string& ki, const uzenet_ertek& e, nyelv ny) {
  // An empty list also ends here: its text is empty, so nothing is written.
  if (e.uzenetek.empty()) {
    ki += e.szoveg;
    return;
  }
  for (std::size_t i = 0; i < e.uzenetek.size(); ++i) {
    if (i > 0) ki += szovegge({uzenet_fajta::lista_elvalaszto, {}}, ny);
    ki += szovegge(e.uzenetek[i], ny);
  }
}

}  // namespace

bool nyelv_neve(std::string_view nev, nyelv& ny) {
  if (nev == "hu") ny = nyelv::magyar;
  else if (nev == "en") ny = nyelv::angol;
  else return false;
  return true;
}

uzenet_ertek szovegkent(std::string s) { return {std::move(s), {}}; }
uzenet_ertek szamkent(long long n) { return szovegkent(std::to_string(n)); }
uzenet_ertek uzenetkent(uzenet u) { return {{}, {std::move(u)}}; }
uzenet_ertek listakent(std::vector<uzenet> elemek) { return {{}, std::move(elemek)}; }

std::string szovegge(const uzenet& u, nyelv ny) {
  const std::string_view sablon =
      kUzenetSablonok[static_cast<int>(u.fajta)][ny == nyelv::magyar ? 0 : 1];
  std::string ki;
  // {N}: value N; {N|ONE|MANY}: ONE where value N is 1, else MANY (a noun
  // after a count); anything else as it stands.
  for (std::size_t i = 0; i < sablon.size(); ++i) {
    // Without a closing brace, or with nothing between the two, the brace is copied as plain text.
    const std::size_t vege = sablon.find('}', i);
    if (sablon[i] == '{' && vege != std::string_view::npos && vege > i + 1) {
      const std::string_view belul = sablon.substr(i + 1, vege - i - 1);
      const std::size_t jel = belul.find('|');
      const std::string_view szamjegyek = belul.substr(0, jel);
      std::size_t n = 0;
      bool szam = !szamjegyek.empty();
      for (const char c : szamjegyek) {
        szam = szam && c >= '0' && c <= '9';
        // A character that is no digit spoils n, but szam is then false and n is not used.
        n = 10 * n + static_cast<std::size_t>(c - '0');
      }
      if (szam && n < u.ertekek.size()) {
        if (jel == std::string_view::npos) {
          ertekbe(ki, u.ertekek[n], ny);
        } else {
          const std::string_view formak = belul.substr(jel + 1);
          const std::size_t masik = formak.find('|');
          // Only the exact text "1" takes ONE: with {0|row|rows}, "1" gives row, while "01" or a
          // nested message gives rows.
          const bool egy = u.ertekek[n].uzenetek.empty() && u.ertekek[n].szoveg == "1";
          ki += egy ? formak.substr(0, masik) : masik == std::string_view::npos ? formak : formak.substr(masik + 1);
        }
        // The loop's own step then passes the closing brace; inserted text is never scanned for
        // placeholders.
        i = vege;
        continue;
      }
    }
    ki.push_back(sablon[i]);
  }
  return ki;
}

std::string_view uzenet_neve(uzenet_fajta f) { return kUzenetNevek[static_cast<int>(f)]; }

std::string idezve(std::string_view v) {
  // Judged over the whole value: one malformed byte makes every byte beyond ASCII an escape.
  const bool utf8 = utf8_e(v);
  std::string ki = "\"";
  for (const char c : v) {
    const auto b = static_cast<unsigned char>(c);
    if (b == '\n') ki += "\\n";
    else if (b == '\r') ki += "\\r";
    else if (b == '\t') ki += "\\t";
    else if (b < 0x20 || b == 0x7f || (b >= 0x80 && !utf8)) {
      constexpr char kJegyek[] = "0123456789abcdef";
      ki += "\\x";
      ki.push_back(kJegyek[b >> 4]);
      ki.push_back(kJegyek[b & 15]);
    } else {
      ki.push_back(c);
    }
  }
  return ki + "\"";
}
