// The platform on Windows: wide file names, text files with CR LF line ends,
// the console, and replacing a file with MoveFileExW.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// windows.h first: shellapi.h needs its types.
#include <fcntl.h>
#include <io.h>
#include <malloc.h>
#include <shellapi.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>
#include <random>

#include "platform.h"
#include "utf8.h"
#include "valtozat.h"

const std::string_view kSorvege = "\r\n";
// Standard output and the output file are written as text: LF becomes CR LF.
const std::string_view kCrLf = "\n";

namespace {

// The text `s` of the code page `kodlap` (at most 2 GiB) as wide characters.
std::wstring szeles(std::string_view s, UINT kodlap = CP_UTF8) {
  if (s.empty()) return {};
  const int n = MultiByteToWideChar(kodlap, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring w(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(kodlap, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
  return w;
}

std::string kodolt(const std::wstring& w, UINT kodlap) {
  if (w.empty()) return {};
  const int n = WideCharToMultiByte(kodlap, 0, w.data(), static_cast<int>(w.size()), nullptr, 0,
                                    nullptr, nullptr);
  std::string s(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(kodlap, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr,
                      nullptr);
  return s;
}

std::string utf8(const std::wstring& w) { return kodolt(w, CP_UTF8); }

bool konzol_e(DWORD melyik) {
  DWORD mod;
  return GetConsoleMode(GetStdHandle(melyik), &mod) != 0;
}

// The system's text for an error code, without its closing period.
std::string hibaszoveg(DWORD kod) {
  wchar_t* szoveg = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, kod, 0, reinterpret_cast<wchar_t*>(&szoveg), 0, nullptr);
  std::wstring w(szoveg != nullptr ? szoveg : L"", n);
  LocalFree(szoveg);
  while (!w.empty() &&
         (w.back() == L'\n' || w.back() == L'\r' || w.back() == L'.' || w.back() == L' '))
    w.pop_back();
  if (w.empty()) return "rendszerhiba " + std::to_string(kod);
  return utf8(w);
}

std::string utolso_hiba() { return hibaszoveg(GetLastError()); }

}  // namespace

std::vector<std::string> platform_indit(int, char**) {
  // Written as text: every LF becomes CR LF.
  _setmode(_fileno(stdout), _O_TEXT);
  _setmode(_fileno(stderr), _O_TEXT);
  std::vector<std::string> ki;
  int n = 0;
  wchar_t** w = CommandLineToArgvW(GetCommandLineW(), &n);
  for (int i = 1; w != nullptr && i < n; ++i) ki.push_back(utf8(w[i]));
  LocalFree(w);
  return ki;
}

bool bemenet_terminal() { return konzol_e(STD_INPUT_HANDLE); }
bool kimenet_terminal() { return konzol_e(STD_OUTPUT_HANDLE); }

int begepelt_bajt() {
  if (!bemenet_terminal()) return std::getchar();
  // The console gives whole lines of wide characters; they are handed out as
  // UTF-8 bytes. A line that starts with Ctrl-Z ends the input.
  static std::string szovegsor;
  static std::size_t poz = 0;
  static bool vege = false;
  while (poz == szovegsor.size()) {
    if (vege) return EOF;
    wchar_t puffer[4096];
    DWORD n = 0;
    if (!ReadConsoleW(GetStdHandle(STD_INPUT_HANDLE), puffer, 4096, &n, nullptr) || n == 0 ||
        puffer[0] == 0x1a) {
      vege = true;
      return EOF;
    }
    szovegsor = utf8(std::wstring(puffer, n));
    poz = 0;
  }
  return static_cast<unsigned char>(szovegsor[poz++]);
}

std::string begepelt_nev(std::string nev) {
  if (bemenet_terminal() || utf8_e(nev)) return nev;
  // Not UTF-8: bytes piped from a console program are in its code page.
  return utf8(szeles(nev, GetConsoleCP() != 0 ? GetConsoleCP() : CP_ACP));
}

const std::string_view kKezikonyv = "natjoin.txt";
// The web page beside the program, as the .zip holds it; none where it is
// not (a build folder's program).
std::string oldal_helye() {
  std::wstring program(32768, L'\0');
  const DWORD n = GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
  if (n == 0 || n >= program.size()) return "";
  program.resize(n);
  const std::wstring oldal = program.substr(0, program.find_last_of(L"\\/") + 1) + szeles(kOldalNeve);
  if (GetFileAttributesW(oldal.c_str()) == INVALID_FILE_ATTRIBUTES) return "";
  return utf8(oldal);
}

namespace {

// The code page of the bytes that the program writes to a console: the
// input's, taken once for the whole input; UTF-8 until an input is read.
// Whether a character of it may take two bytes.
UINT konzol_kodlapja = CP_UTF8;
bool konzol_ketbajtos = false;

// How many bytes at the end of `s` begin a character that `s` does not
// complete, in the console's code page.
std::size_t befejezetlen(std::string_view s) {
  if (konzol_kodlapja == CP_UTF8) {
    // Back over continuation bytes to the byte that starts the last character.
    std::size_t i = s.size();
    int folytatas = 0;
    while (i > 0 && folytatas < 3 && (static_cast<unsigned char>(s[i - 1]) & 0xc0) == 0x80) {
      --i;
      ++folytatas;
    }
    if (i == 0) return 0;
    const auto c = static_cast<unsigned char>(s[i - 1]);
    const int kell = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : 0;
    return kell > folytatas ? static_cast<std::size_t>(folytatas) + 1 : 0;
  }
  // A double-byte code page: a lead byte at the very end waits for its pair.
  if (!konzol_ketbajtos) return 0;
  std::size_t i = 0;
  while (i < s.size()) {
    if (IsDBCSLeadByteEx(konzol_kodlapja, static_cast<BYTE>(s[i]))) {
      if (i + 1 == s.size()) return 1;
      i += 2;
    } else {
      ++i;
    }
  }
  return 0;
}

// Writes wide text to a console, every LF as CR LF.
bool konzolra_ir(HANDLE h, const std::wstring& w) {
  std::wstring sorokkal;
  sorokkal.reserve(w.size() + w.size() / 16);
  for (wchar_t c : w) {
    if (c == L'\n') sorokkal.push_back(L'\r');
    sorokkal.push_back(c);
  }
  for (std::size_t i = 0; i < sorokkal.size();) {
    const DWORD kell = static_cast<DWORD>(std::min<std::size_t>(sorokkal.size() - i, 1u << 14));
    DWORD irt = 0;
    if (!WriteConsoleW(h, sorokkal.data() + i, kell, &irt, nullptr) || irt == 0) return false;
    i += irt;
  }
  return true;
}

}  // namespace

void konzol_kodolasa(std::string_view szoveg) {
  // Only a console decodes what it is given: elsewhere the bytes go as they
  // are, and the whole input need not be looked at.
  if (!konzol_e(STD_OUTPUT_HANDLE) && !konzol_e(STD_ERROR_HANDLE)) return;
  konzol_kodlapja = utf8_e(szoveg) ? CP_UTF8 : GetACP();
  CPINFO cp;
  konzol_ketbajtos =
      konzol_kodlapja != CP_UTF8 && GetCPInfo(konzol_kodlapja, &cp) && cp.MaxCharSize > 1;
}

std::string megjelenitett(const std::string& nev, bool hibakimenet) {
  if (!konzol_e(hibakimenet ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE)) return nev;
  return konzol_kodlapja == CP_UTF8 ? nev : kodolt(szeles(nev), konzol_kodlapja);
}

std::size_t folyamba_ir(std::FILE* f, const char* p, std::size_t n) {
  const int melyik = f == stdout ? 0 : f == stderr ? 1 : -1;
  const DWORD kezelo = melyik == 0 ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE;
  // The report comes a line at a time to a console: asked once.
  static const bool konzol[2] = {konzol_e(STD_OUTPUT_HANDLE), konzol_e(STD_ERROR_HANDLE)};
  if (melyik < 0 || !konzol[melyik]) return std::fwrite(p, 1, n, f);
  // A character cut at the end of one write is shown with the next one.
  static std::string maradek[2];
  std::fflush(f);
  std::string& m = maradek[melyik];
  m.append(p, n);
  std::size_t kesz = 0;
  while (kesz < m.size()) {
    std::string_view darab(m.data() + kesz, std::min<std::size_t>(m.size() - kesz, 1u << 20));
    darab.remove_suffix(befejezetlen(darab));
    if (darab.empty()) break;
    if (!konzolra_ir(GetStdHandle(kezelo), szeles(darab, konzol_kodlapja))) {
      m.clear();
      return 0;
    }
    kesz += darab.size();
  }
  m.erase(0, kesz);
  return n;
}

void* terulet_foglal(std::size_t n) {
  // Kept until the run ends; 64-byte aligned, as on the other platforms
  // (malloc's blocks are aligned to 16 bytes only).
  void* p = _aligned_malloc(n == 0 ? 64 : (n + 63) & ~std::size_t{63}, 64);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

void terulet_ujrakezd() {}

bool olvasasra_nyit(const std::string& nev, fajlkezelo& f, std::string& hiba) {
  HANDLE h = CreateFileW(szeles(nev).c_str(), GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    hiba = utolso_hiba();
    return false;
  }
  f.h = reinterpret_cast<std::intptr_t>(h);
  return true;
}

std::uint64_t ismert_meret(const fajlkezelo& f) {
  HANDLE h = reinterpret_cast<HANDLE>(f.h);
  LARGE_INTEGER meret;
  if (GetFileType(h) != FILE_TYPE_DISK || !GetFileSizeEx(h, &meret) || meret.QuadPart <= 0)
    return 0;
  return static_cast<std::uint64_t>(meret.QuadPart);
}

long long fajlbol_olvas(fajlkezelo& f, char* ide, std::size_t n, std::string& hiba) {
  DWORD db = 0;
  const DWORD kell = static_cast<DWORD>(std::min<std::size_t>(n, 1u << 30));
  if (ReadFile(reinterpret_cast<HANDLE>(f.h), ide, kell, &db, nullptr)) return db;
  const DWORD kod = GetLastError();
  // The writer of a pipe has closed it: the end of the input.
  if (kod == ERROR_BROKEN_PIPE || kod == ERROR_HANDLE_EOF) return 0;
  hiba = hibaszoveg(kod);
  return -1;
}

void fajlt_bezar(fajlkezelo& f) {
  if (f.h != -1) CloseHandle(reinterpret_cast<HANDLE>(f.h));
  f.h = -1;
}

std::size_t szovegkent_olvas(char* s, std::size_t n) {
  std::size_t ide = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (s[i] == '\r' && i + 1 < n && s[i + 1] == '\n') continue;
    s[ide++] = s[i];
  }
  return ide;
}

bool azonos_fajl(const std::string& a, const std::string& b) {
  // A file's identity is its volume's serial number and its index there.
  auto azonosito = [](const std::string& nev, BY_HANDLE_FILE_INFORMATION& info) {
    HANDLE h =
        CreateFileW(szeles(nev).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    const bool ok = GetFileInformationByHandle(h, &info) != 0;
    CloseHandle(h);
    return ok;
  };
  BY_HANDLE_FILE_INFORMATION ia, ib;
  return !a.empty() && !b.empty() && azonosito(a, ia) && azonosito(b, ib) &&
         ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
         ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
}

const std::string_view kUtvonalElvalaszto = "\\";

namespace {

// Whether a directory entry is left out of what a folder holds: "." and
// "..", a name that starts with a dot, and what is marked hidden or system.
bool kihagyott(const WIN32_FIND_DATAW& d) {
  return d.cFileName[0] == L'.' || (d.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
}

// A character in upper case, as the system's names compare.
wchar_t nagybetu(wchar_t c) {
  return static_cast<wchar_t>(reinterpret_cast<ULONG_PTR>(CharUpperW(reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(c)))));
}

// Whether the name `n` matches the pattern `m`: `*` any run of characters,
// `?` any one, letter case aside, as the console's own commands match them.
bool illeszkedik(const wchar_t* n, const wchar_t* m) {
  const wchar_t* csillag = nullptr;
  const wchar_t* utana = nullptr;
  while (*n != L'\0') {
    if (*m == L'*') {
      csillag = m++;
      utana = n;
    } else if (*m == L'?' || (*m != L'\0' && nagybetu(*m) == nagybetu(*n))) {
      ++m;
      ++n;
    } else if (csillag != nullptr) {
      m = csillag + 1;
      n = ++utana;
    } else {
      return false;
    }
  }
  while (*m == L'*') ++m;
  return *m == L'\0';
}

// Calls `f` with each entry of the folder `mappa` (ending with a separator,
// or empty for the current folder); false, with the system's error, when
// the folder cannot be read.
template <class F>
bool bejegyzesek(const std::wstring& mappa, F f, DWORD& hibakod) {
  WIN32_FIND_DATAW d;
  HANDLE h = FindFirstFileExW((mappa + L"*").c_str(), FindExInfoBasic, &d, FindExSearchNameMatch, nullptr,
                              FIND_FIRST_EX_LARGE_FETCH);
  if (h == INVALID_HANDLE_VALUE) {
    hibakod = GetLastError();
    return hibakod == ERROR_FILE_NOT_FOUND;
  }
  do {
    if (!kihagyott(d)) f(d);
  } while (FindNextFileW(h, &d));
  hibakod = GetLastError();
  FindClose(h);
  return hibakod == ERROR_NO_MORE_FILES;
}

void mappat_olvas(const std::wstring& ut, const std::wstring& hol, std::vector<mappabeli>& ki) {
  std::vector<std::wstring> almappak;
  DWORD kod = 0;
  const std::wstring mappa = ut.empty() || ut.back() == L'\\' || ut.back() == L'/' ? ut : ut + L"\\";
  const bool ok = bejegyzesek(mappa, [&](const WIN32_FIND_DATAW& d) {
    const std::wstring itt = hol.empty() ? std::wstring(d.cFileName) : hol + L"\\" + d.cFileName;
    if ((d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
      ki.push_back({utf8(itt), ""});
    else if ((d.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
      almappak.push_back(d.cFileName);
  }, kod);
  if (!ok) ki.push_back({utf8(hol), hibaszoveg(kod)});
  for (const std::wstring& nev : almappak) mappat_olvas(mappa + nev, hol.empty() ? nev : hol + L"\\" + nev, ki);
}

}  // namespace

std::vector<std::string> mintat_kifejt(const std::string& minta) {
  const std::wstring w = szeles(minta);
  const std::size_t perjel = w.find_last_of(L"\\/:");
  const std::wstring mappa = perjel == std::wstring::npos ? L"" : w.substr(0, perjel + 1);
  const std::wstring utolso = w.substr(mappa.size());
  if (utolso.find_first_of(L"*?") == std::wstring::npos) return {minta};
  std::vector<std::string> ki;
  DWORD kod = 0;
  bejegyzesek(mappa, [&](const WIN32_FIND_DATAW& d) {
    if (illeszkedik(d.cFileName, utolso.c_str())) ki.push_back(utf8(mappa + d.cFileName));
  }, kod);
  if (ki.empty()) ki.push_back(minta);
  return ki;
}

bool mappa_e(const std::string& nev) {
  const DWORD a = GetFileAttributesW(szeles(nev).c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::vector<mappabeli> mappa_fajljai(const std::string& mappa) {
  std::vector<mappabeli> ki;
  mappat_olvas(szeles(mappa), L"", ki);
  return ki;
}

namespace {

// The new output file's name while it stands beside the old one, for the
// Ctrl-C handler to remove; empty when there is none. The file's mark for
// deletion on close does that in most cases; the handler covers the moment
// between clearing the mark and moving the file into place, and a file
// system that refuses the mark.
wchar_t torlendo[32768];

BOOL WINAPI csere_megszakitas(DWORD) {
  // Open with FILE_SHARE_DELETE: the name goes at once, the file with the run.
  if (torlendo[0] != L'\0') DeleteFileW(torlendo);
  return FALSE;  // the default handler ends the run
}

std::wstring mappaja(const std::wstring& p) {
  const std::size_t perjel = p.find_last_of(L"\\/");
  if (perjel == std::wstring::npos) {
    // "C:name" stands in the current folder of drive C.
    return p.size() >= 2 && p[1] == L':' ? p.substr(0, 2) : L"";
  }
  return p.substr(0, perjel + 1);
}

bool foglalt_kod(DWORD kod) {
  return kod == ERROR_SHARING_VIOLATION || kod == ERROR_LOCK_VIOLATION ||
         kod == ERROR_USER_MAPPED_FILE;
}

// Marks the open file `h` to be deleted when it is closed, or clears the
// mark.
bool torolve_zarul(HANDLE h, bool torolve) {
  FILE_DISPOSITION_INFO d{};
  d.DeleteFile = torolve ? TRUE : FALSE;
  return SetFileInformationByHandle(h, FileDispositionInfo, &d, sizeof d) != 0;
}

// A text-mode stream on a file handle.
std::FILE* szovegfolyam(HANDLE h) {
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_TEXT | _O_WRONLY);
  if (fd < 0) {
    CloseHandle(h);
    return nullptr;
  }
  std::FILE* f = _fdopen(fd, "wt");
  if (f == nullptr) _close(fd);
  return f;
}

}  // namespace

csere_hiba csere_nyit(csere& c, const std::string& nev, std::string& ok) {
  c = csere{};
  c.hova = nev;
  const std::wstring hova = szeles(nev);
  HANDLE h = CreateFileW(hova.c_str(), GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_DISK) {
    // A device or a pipe: written directly.
    return kozvetlenul_ir(c, szovegfolyam(h), ok);
  }
  if (h != INVALID_HANDLE_VALUE) {
    CloseHandle(h);
  } else {
    const DWORD kod = GetLastError();
    if (foglalt_kod(kod)) {
      ok = hibaszoveg(kod);
      return csere_hiba::foglalt;
    }
    if (kod != ERROR_FILE_NOT_FOUND && kod != ERROR_PATH_NOT_FOUND) {
      // A read-only file, a folder, or no right to write it.
      ok = hibaszoveg(kod);
      return csere_hiba::nem_irhato;
    }
  }

  std::random_device veletlen;
  std::wstring uj;
  for (int proba = 0; proba < 100; ++proba) {
    uj = mappaja(hova) + L".natjoin-" + std::to_wstring(veletlen() % 100000000) + L".tmp";
    h = CreateFileW(uj.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                    nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (h == INVALID_HANDLE_VALUE || uj.size() >= std::size(torlendo)) {
    ok = utolso_hiba();
    if (h != INVALID_HANDLE_VALUE) {
      CloseHandle(h);
      DeleteFileW(uj.c_str());
    }
    return csere_hiba::nem_hozhato_letre;
  }
  // Marked for deletion until it is complete: a run ended in any way, by
  // the task manager or a crash too, leaves no new file behind.
  torolve_zarul(h, true);
  c.ideiglenes = utf8(uj);
  std::memcpy(torlendo, uj.c_str(), (uj.size() + 1) * sizeof(wchar_t));
  SetConsoleCtrlHandler(csere_megszakitas, TRUE);
  c.f = szovegfolyam(h);
  if (c.f == nullptr) {
    ok = std::strerror(errno);
    csere_elvet(c);
    return csere_hiba::nem_hozhato_letre;
  }
  return csere_hiba::nincs;
}

std::string csere_befejez(csere& c, bool& foglalt) {
  foglalt = false;
  std::string hiba;
  if (std::fflush(c.f) != 0 || std::ferror(c.f)) hiba = std::strerror(errno);
  if (hiba.empty() && !c.kozvetlen &&
      !torolve_zarul(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(c.f))), false))
    hiba = utolso_hiba();
  if (std::fclose(c.f) != 0 && hiba.empty()) hiba = std::strerror(errno);
  c.f = nullptr;
  if (hiba.empty() && !c.kozvetlen &&
      !MoveFileExW(szeles(c.ideiglenes).c_str(), szeles(c.hova).c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const DWORD kod = GetLastError();
    foglalt = foglalt_kod(kod) || kod == ERROR_ACCESS_DENIED;
    hiba = hibaszoveg(kod);
  }
  if (!hiba.empty()) {
    csere_elvet(c);
    return hiba;
  }
  c.ideiglenes.clear();
  torlendo[0] = L'\0';
  SetConsoleCtrlHandler(csere_megszakitas, FALSE);
  return "";
}

void csere_elvet(csere& c) {
  const std::string uj = csere_bezar(c);
  if (!uj.empty()) DeleteFileW(szeles(uj).c_str());
  torlendo[0] = L'\0';
  SetConsoleCtrlHandler(csere_megszakitas, FALSE);
}

void billentyure_var() {
  if (bemenet_terminal() && kimenet_terminal()) std::system("PAUSE");
}
