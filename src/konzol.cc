#include "konzol.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>

#ifndef _WIN32
#include <termios.h>
#include <unistd.h>
#endif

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

char* helyet_lassan(kimenet& k, std::size_t n) {
  if (k.cel != nullptr) kiurit(k);
  const std::size_t kell = k.hossz + n;
  if (k.puffer.size() < kell)
    k.puffer.resize(std::max({kell, 2 * k.puffer.size(), k.cel != nullptr ? kPuffer : 0}));
  return k.puffer.data() + k.hossz;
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
  std::memcpy(helyet_lassan(k, s.size()), s.data(), s.size());
  k.hossz += s.size();
}

void konzol_indit() {
  konzol.cel = stdout;
#ifndef _WIN32
  konzol.soronkent = isatty(STDOUT_FILENO) != 0;
#else
  konzol.soronkent = true;
#endif
}

std::string szot_olvas() {
  kiurit(konzol);
  int c = std::getchar();
  while (c != EOF && ures(c)) c = std::getchar();
  std::string szo;
  for (; c != EOF && !ures(c); c = std::getchar()) szo.push_back(static_cast<char>(c));
  // The white space after the word is left for the next read.
  if (c != EOF) std::ungetc(c, stdin);
  return szo;
}

#ifdef _WIN32

void varakozas() {
  kiurit(konzol);
  std::system("PAUSE");
}

#else

namespace {

termios eredeti_beallitas;

// Puts the terminal back as it was and ends the run by the signal that came.
extern "C" void megszakitas(int jel) {
  tcsetattr(STDIN_FILENO, TCSANOW, &eredeti_beallitas);
  std::signal(jel, SIG_DFL);
  std::raise(jel);
}

}  // namespace

void varakozas() {
  if (isatty(STDIN_FILENO) == 0 || tcgetattr(STDIN_FILENO, &eredeti_beallitas) != 0) {
    kiurit(konzol);
    return;
  }
  ir(konzol, "Nyomjon le egy billentyut a folytatashoz . . . ");
  kiurit(konzol);

  const int jelek[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
  for (int jel : jelek) std::signal(jel, megszakitas);
  termios nyers = eredeti_beallitas;
  nyers.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  nyers.c_cc[VMIN] = 1;
  nyers.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &nyers);
  char c;
  while (read(STDIN_FILENO, &c, 1) < 0 && errno == EINTR) {
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &eredeti_beallitas);
  for (int jel : jelek) std::signal(jel, SIG_DFL);

  sorvege(konzol);
  kiurit(konzol);
}

#endif
