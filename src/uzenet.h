// natjoin's own messages: warnings, refusals and the words around them, each
// a kind and its values, worded in Hungarian (the console program's language
// by default) or in English from one catalogue, uzenetek.json. The web page
// words a message from the same file, so that the two say the same.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "uzenetek.h"

// The language a message is worded in.
enum class nyelv { magyar, angol };

// The language that `--lang` or NATJOIN_LANG names ("hu" or "en"); false
// for another.
bool nyelv_neve(std::string_view nev, nyelv& ny);

struct uzenet;

// A value of a message: a text, or messages (one, or a list with the
// catalogue's lista_elvalaszto between them).
struct uzenet_ertek {
  std::string szoveg;
  std::vector<uzenet> uzenetek;
};

struct uzenet {
  uzenet_fajta fajta;
  std::vector<uzenet_ertek> ertekek;
};

uzenet_ertek szovegkent(std::string s);
uzenet_ertek szamkent(long long n);
uzenet_ertek uzenetkent(uzenet u);
uzenet_ertek listakent(std::vector<uzenet> elemek);

// The message in `ny`.
std::string szovegge(const uzenet& u, nyelv ny);

// Bytes as a message quotes them, in double quotes: a line end, a tab or
// another control byte written as an escape (\n, \t, \x01), and bytes
// beyond ASCII too unless they are whole UTF-8 characters.
std::string idezve(std::string_view v);

// The kind's name in the catalogue, which the web page reads a message by.
std::string_view uzenet_neve(uzenet_fajta f);
