#include "konzol.h"

#include <algorithm>
#include <cerrno>

#include "platform.h"

kimenet konzol;

bool kiurit(kimenet& k) {
  if (k.cel == nullptr) return !k.hibas;
  if (k.hossz > 0 && !k.hibas && std::fwrite(k.puffer.data(), 1, k.hossz, k.cel) != k.hossz) {
    k.hibas = true;
    k.hibakod = errno;
  }
  if (!k.hibas && std::fflush(k.cel) != 0) {
    k.hibas = true;
    k.hibakod = errno;
  }
  k.hossz = 0;
  return !k.hibas;
}

irohely helyet_lassan(kimenet& k, std::size_t n) {
  if (k.cel != nullptr) kiurit(k);
  const std::size_t kell = k.hossz + n + kRahagyas;
  if (k.puffer.size() < kell)
    k.puffer.resize(std::max({kell, 2 * k.puffer.size(), k.cel != nullptr ? kPuffer : 0}));
  return {k.puffer.data() + k.hossz, k.puffer.data() + k.puffer.size()};
}

void ir_lassan(kimenet& k, std::string_view s) {
  if (k.cel != nullptr && s.size() >= kPuffer) {
    kiurit(k);
    if (!k.hibas && std::fwrite(s.data(), 1, s.size(), k.cel) != s.size()) {
      k.hibas = true;
      k.hibakod = errno;
    }
    return;
  }
  irohely h = helyet_lassan(k, s.size());
  std::memcpy(h.p, s.data(), s.size());
  k.hossz += s.size();
}

void konzol_indit() {
  konzol.cel = stdout;
  konzol.soronkent = kimenet_terminal();
}

std::string szot_olvas() {
  kiurit(konzol);
  // The byte after a word, white space, stays for the next read.
  static int maradt = EOF;
  int c = maradt != EOF ? maradt : begepelt_bajt();
  maradt = EOF;
  while (c != EOF && ures(c)) c = begepelt_bajt();
  std::string szo;
  if (c == '"') {
    // A quoted name ends at the closing quote, or at the line's end.
    for (c = begepelt_bajt(); c != EOF && c != '"' && c != '\n' && c != '\r'; c = begepelt_bajt())
      szo.push_back(static_cast<char>(c));
  } else {
    for (; c != EOF && !ures(c); c = begepelt_bajt()) szo.push_back(static_cast<char>(c));
    maradt = c;
  }
  return begepelt_nev(std::move(szo));
}

void varakozas() {
  kiurit(konzol);
  billentyure_var();
}
