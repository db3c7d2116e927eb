#include "konzol.h"

#include <cstdio>

#include "bemenet.h"
#include "platform.h"

kimenet konzol;

void konzol_indit() { kimenet_cel(konzol, stdout, kimenet_terminal()); }

std::string szot_olvas() {
  kiurit(konzol);
  int c = begepelt_bajt();
  while (c != EOF && terkoz(c)) c = begepelt_bajt();
  std::string szo;
  if (c == '"') {
    // A quoted name ends at the closing quote, or at the line's end.
    for (c = begepelt_bajt(); c != EOF && c != '"' && c != '\n' && c != '\r'; c = begepelt_bajt())
      szo.push_back(static_cast<char>(c));
  } else {
    // The white space after the word is read with it: the next read would
    // pass over it anyway.
    for (; c != EOF && !terkoz(c); c = begepelt_bajt()) szo.push_back(static_cast<char>(c));
  }
  return begepelt_nev(std::move(szo));
}

void varakozas() {
  kiurit(konzol);
  billentyure_var();
}
