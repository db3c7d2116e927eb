// The platform on POSIX systems: names and bytes pass unchanged.
#include <dirent.h>
#include <fcntl.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <sys/mman.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>

#include "platform.h"
#include "valtozat.h"

std::vector<std::string> platform_indit(int argc, char** argv) {
#ifdef __GLIBC__
  // Freed memory stays with the program for the next join to reuse: glibc
  // would give large blocks back at once, and each join would fault its
  // tables in anew.
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

bool bemenet_terminal() { return isatty(STDIN_FILENO) != 0; }
bool kimenet_terminal() { return isatty(STDOUT_FILENO) != 0; }

int begepelt_bajt() { return std::getchar(); }

namespace {

// The region of `terulet_foglal`: addresses for 8 GiB, used only as far as
// they are touched, in 2 MiB pages where the kernel has them.
constexpr std::size_t kTerulet = std::size_t{8} << 30;
constexpr std::size_t kNagyLap = std::size_t{2} << 20;
char* terulet = nullptr;
std::size_t terulet_foglalt = 0;

// Under AddressSanitizer every block is an allocation of its own, so that a
// write past one is caught; they are freed for a new input.
#if defined(__SANITIZE_ADDRESS__)
#define NATJOIN_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NATJOIN_ASAN 1
#endif
#endif
#ifdef NATJOIN_ASAN
bool terulet_nincs = true;
#else
bool terulet_nincs = false;
#endif
// Blocks outside the region; never destroyed, so that they stay reachable
// (and no leak) until the run ends.
std::vector<void*>& kulon_foglalt = *new std::vector<void*>;

}  // namespace

void* terulet_foglal(std::size_t n) {
  if (terulet == nullptr && !terulet_nincs) {
    void* p = mmap(nullptr, kTerulet + kNagyLap, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) {
      terulet_nincs = true;
    } else {
      const auto cim = reinterpret_cast<std::uintptr_t>(p);
      terulet = reinterpret_cast<char*>((cim + kNagyLap - 1) & ~(kNagyLap - 1));
#ifdef MADV_HUGEPAGE
      madvise(terulet, kTerulet, MADV_HUGEPAGE);
#endif
    }
  }
  n = (n + 63) & ~std::size_t{63};
  if (terulet_nincs || n > kTerulet - terulet_foglalt) {
    void* p = std::aligned_alloc(64, n);
    if (p == nullptr) throw std::bad_alloc();
    kulon_foglalt.push_back(p);
    return p;
  }
  void* p = terulet + terulet_foglalt;
  terulet_foglalt += n;
  return p;
}

void terulet_ujrakezd() {
  terulet_foglalt = 0;
  for (void* p : kulon_foglalt) std::free(p);
  kulon_foglalt.clear();
}

bool olvasasra_nyit(const std::string& nev, fajlkezelo& f, std::string& hiba) {
  f.h = open(nev.c_str(), O_RDONLY | O_CLOEXEC);
  if (f.h < 0) hiba = std::strerror(errno);
  return f.h >= 0;
}

std::uint64_t ismert_meret(const fajlkezelo& f) {
  struct stat st;
  const bool ismert = fstat(static_cast<int>(f.h), &st) == 0 && S_ISREG(st.st_mode);
  return ismert && st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

long long fajlbol_olvas(fajlkezelo& f, char* ide, std::size_t n, std::string& hiba) {
  for (;;) {
    const ssize_t db = read(static_cast<int>(f.h), ide, n);
    if (db >= 0) return db;
    if (errno != EINTR) {
      hiba = std::strerror(errno);
      return -1;
    }
  }
}

void fajlt_bezar(fajlkezelo& f) {
  if (f.h >= 0) close(static_cast<int>(f.h));
  f.h = -1;
}

bool azonos_fajl(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

bool mappa_e(const std::string& nev) {
  struct stat st {};
  return stat(nev.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

// The folder `ut`, which is `hol` inside the folder asked for (empty for
// itself), read into `ki`: its files, and its folders read the same way.
void mappat_olvas(const std::string& ut, const std::string& hol, std::vector<mappabeli>& ki) {
  DIR* d = opendir(ut.c_str());
  if (d == nullptr) {
    ki.push_back({hol, std::strerror(errno)});
    return;
  }
  std::vector<std::string> almappak;
  for (;;) {
    errno = 0;
    const dirent* e = readdir(d);
    if (e == nullptr) {
      if (errno != 0) ki.push_back({hol, std::strerror(errno)});
      break;
    }
    const std::string nev = e->d_name;
    if (nev.empty() || nev[0] == '.') continue;
    const std::string itt = hol.empty() ? nev : hol + "/" + nev;
    struct stat st {};
    if (fstatat(dirfd(d), nev.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    const bool link = S_ISLNK(st.st_mode);
    if (link && fstatat(dirfd(d), nev.c_str(), &st, 0) != 0) continue;
    if (S_ISREG(st.st_mode))
      ki.push_back({itt, ""});
    else if (S_ISDIR(st.st_mode) && !link)
      almappak.push_back(nev);
  }
  closedir(d);
  for (const std::string& nev : almappak)
    mappat_olvas(ut + "/" + nev, hol.empty() ? nev : hol + "/" + nev, ki);
}

}  // namespace

std::vector<mappabeli> mappa_fajljai(const std::string& mappa) {
  std::vector<mappabeli> ki;
  mappat_olvas(mappa, "", ki);
  return ki;
}

namespace {

// The name of the new output file while it stands beside the old one, for a
// signal handler to remove; empty when there is none.
char torlendo[4096];
const int kCsereJelek[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction regi_kezelok[3];

extern "C" void csere_megszakitas(int jel) {
  if (torlendo[0] != '\0') unlink(torlendo);
  signal(jel, SIG_DFL);
  raise(jel);
}

// Sets the name for the handler: its first byte last, so that a signal never
// sees half a name.
void torlendo_legyen(const std::string& nev) {
  if (nev.size() >= sizeof torlendo) return;
  torlendo[0] = '\0';
  std::memcpy(torlendo + 1, nev.c_str() + 1, nev.size());
  torlendo[0] = nev[0];
}

void vedelem_be() {
  torlendo[0] = '\0';
  struct sigaction sa {};
  sa.sa_handler = csere_megszakitas;
  sigemptyset(&sa.sa_mask);
  for (int i = 0; i < 3; ++i) sigaction(kCsereJelek[i], &sa, &regi_kezelok[i]);
}

void vedelem_ki() {
  for (int i = 0; i < 3; ++i) sigaction(kCsereJelek[i], &regi_kezelok[i], nullptr);
  torlendo[0] = '\0';
}

// Follows symbolic links to the file they name, which need not exist yet.
std::string link_cel(std::string p) {
  for (int i = 0; i < 40; ++i) {
    struct stat st;
    if (lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    std::string cel(4096, '\0');
    const ssize_t n = readlink(p.c_str(), cel.data(), cel.size());
    if (n <= 0 || static_cast<std::size_t>(n) == cel.size()) break;
    cel.resize(static_cast<std::size_t>(n));
    const std::size_t perjel = p.rfind('/');
    p = cel[0] == '/' || perjel == std::string::npos ? cel : p.substr(0, perjel + 1) + cel;
  }
  return p;
}

std::string mappaja(const std::string& p) {
  const std::size_t perjel = p.rfind('/');
  if (perjel == std::string::npos) return ".";
  return perjel == 0 ? "/" : p.substr(0, perjel);
}

// A name in the folder `mappa` that no file has yet.
std::string uj_nev(const std::string& mappa) {
  static std::random_device veletlen;
  return mappa + "/.natjoin-" + std::to_string(veletlen() % 100000000) + ".tmp";
}

// Gives the unnamed file `fd` the name `nev` beside its target.
bool nevet_ad(int fd, const std::string& nev) {
  const std::string fd_nev = "/proc/self/fd/" + std::to_string(fd);
  if (linkat(AT_FDCWD, fd_nev.c_str(), AT_FDCWD, nev.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  return errno != EEXIST && linkat(fd, "", AT_FDCWD, nev.c_str(), AT_EMPTY_PATH) == 0;
}

}  // namespace

csere_hiba csere_nyit(csere& c, const std::string& nev, std::string& ok) {
  c = csere{};
  c.hova = link_cel(nev);
  struct stat st;
  const bool letezik = stat(c.hova.c_str(), &st) == 0;
  if (letezik && !S_ISREG(st.st_mode)) {
    // A device, a pipe or a folder: written directly, if at all.
    return kozvetlenul_ir(c, std::fopen(nev.c_str(), "wb"), ok);
  }
  c.mod = letezik ? static_cast<int>(st.st_mode & 07777) : -1;
  if (letezik) {
    // A file that may not be written keeps its content.
    const int probe = open(c.hova.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (probe < 0) {
      ok = std::strerror(errno);
      return csere_hiba::nem_irhato;
    }
    close(probe);
  }

  vedelem_be();
  const std::string mappa = mappaja(c.hova);
  int fd = -1;
#ifdef O_TMPFILE
  // An unnamed file: a run killed before the end leaves nothing behind.
  if (access("/proc/self/fd", X_OK) == 0) {
    fd = open(mappa.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0) c.fd = fd;
  }
#endif
  for (int proba = 0; fd < 0 && proba < 100; ++proba) {
    c.ideiglenes = uj_nev(mappa);
    torlendo_legyen(c.ideiglenes);
    fd = open(c.ideiglenes.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    ok = std::strerror(errno);
    c.ideiglenes.clear();
    vedelem_ki();
    return csere_hiba::nem_hozhato_letre;
  }
  if (c.mod >= 0) fchmod(fd, static_cast<mode_t>(c.mod));
  c.f = fdopen(fd, "wb");
  return csere_hiba::nincs;
}

std::string csere_befejez(csere& c, bool& foglalt) {
  foglalt = false;
  int hibakod = std::fflush(c.f) != 0 || std::ferror(c.f) ? errno : 0;
  if (hibakod == 0 && c.fd >= 0) {
    c.ideiglenes = uj_nev(mappaja(c.hova));
    torlendo_legyen(c.ideiglenes);
    if (!nevet_ad(c.fd, c.ideiglenes)) {
      hibakod = errno;
      c.ideiglenes.clear();
    }
  }
  if (std::fclose(c.f) != 0 && hibakod == 0) hibakod = errno;
  c.f = nullptr;
  if (hibakod == 0 && !c.kozvetlen && rename(c.ideiglenes.c_str(), c.hova.c_str()) != 0)
    hibakod = errno;
  if (hibakod != 0) {
    csere_elvet(c);
    return std::strerror(hibakod);
  }
  c.ideiglenes.clear();
  if (!c.kozvetlen) vedelem_ki();
  return "";
}

void csere_elvet(csere& c) {
  const std::string uj = csere_bezar(c);
  if (!uj.empty()) unlink(uj.c_str());
  if (!c.kozvetlen) vedelem_ki();
}

namespace {

termios eredeti_beallitas;

// Puts the terminal back as it was and ends the run by the signal that came.
extern "C" void varakozas_megszakitas(int jel) {
  tcsetattr(STDIN_FILENO, TCSANOW, &eredeti_beallitas);
  signal(jel, SIG_DFL);
  raise(jel);
}

void terminalra(const char* s) {
  std::fputs(s, stdout);
  std::fflush(stdout);
}

}  // namespace

void billentyure_var() {
  if (!bemenet_terminal() || !kimenet_terminal() ||
      tcgetattr(STDIN_FILENO, &eredeti_beallitas) != 0)
    return;
  terminalra("Nyomjon le egy billentyut a folytatashoz . . . ");

  const int jelek[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
  for (int jel : jelek) signal(jel, varakozas_megszakitas);
  termios nyers = eredeti_beallitas;
  nyers.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  nyers.c_cc[VMIN] = 1;
  nyers.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &nyers);
  unsigned char c = 0;
  while (read(STDIN_FILENO, &c, 1) < 0 && errno == EINTR) {
  }
  if (c == 0x1b) {
    // An arrow or function key sends an escape sequence: read what follows
    // within a tenth of a second.
    nyers.c_cc[VMIN] = 0;
    nyers.c_cc[VTIME] = 1;
    tcsetattr(STDIN_FILENO, TCSANOW, &nyers);
    char maradek[64];
    while (read(STDIN_FILENO, maradek, sizeof maradek) > 0) {
    }
  }
  // Restoring with TCSAFLUSH drops whatever else the key sent (the second
  // byte of a UTF-8 letter), so nothing reaches the shell's command line.
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &eredeti_beallitas);
  for (int jel : jelek) signal(jel, SIG_DFL);
  terminalra("\n");
}

// The web page where it is: where an install puts it under the program's own
// prefix (bin/../share/natjoin/natjoin.html, the Debian package's place), or
// where this build's page build made it; none where neither is.
std::string oldal_helye() {
  const std::string program = link_cel("/proc/self/exe");
  const std::string telepitve =
      mappaja(mappaja(program)) + "/" + std::string(kOldalMappa) + "/" + std::string(kOldalNeve);
  for (const std::string& hely : {telepitve, std::string(kOldalEpitve)})
    if (!hely.empty() && access(hely.c_str(), R_OK) == 0) return hely;
  return "";
}
