// The platform on Windows: wide file names, text files with CR LF line ends,
// the console, and replacing a file with MoveFileExW.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// windows.h first: shellapi.h needs its types.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>
#include <random>

#include "platform.h"

// Carries the program's text, names and files across the Windows API. Names are UTF-8 inside the
// program and are widened for each system call, and system errors come back as text. Input is read
// through raw handles, with szovegkent dropping the CR of each CR LF, while output goes through
// text-mode streams that add it. For a replacement, csere_nyit opens a temporary file beside the
// target, then csere_befejez moves it over the target or csere_elvet deletes it; meanwhile
// torlendo holds its one name for the Ctrl-C handler.
const std::string_view kSorvege = "\r\n";

namespace {

// The first call only measures and the second converts. Lengths are passed explicitly, so no
// terminator is counted; empty input returns early because the API rejects a length of zero.
std::wstring szeles(const std::string& s) {
  if (s.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring w(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
  return w;
}

// Characters that the code page lacks are replaced by its default character, so only the UTF-8
// form can be turned back into the same name.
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

// GetConsoleMode succeeds only on a console handle, so a stream redirected to a file or a pipe
// gives false.
bool konzol_e(DWORD melyik) {
  DWORD mod;
  return GetConsoleMode(GetStdHandle(melyik), &mod) != 0;
}

// The system's text for an error code, without its closing period.
std::string hibaszoveg(DWORD kod) {
  // With ALLOCATE_BUFFER the system allocates the text and stores its address here, hence the cast
  // below and LocalFree. If it has no text, n is 0 and the error number is reported instead.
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

// Call this before any other system call, which could overwrite the last error.
std::string utolso_hiba() { return hibaszoveg(GetLastError()); }

}  // namespace

std::vector<std::string> platform_indit(int, char**) {
  // Written as text: every LF becomes CR LF.
  _setmode(_fileno(stdout), _O_TEXT);
  _setmode(_fileno(stderr), _O_TEXT);
  std::vector<std::string> ki;
  int n = 0;
  // The arguments are taken from the wide command line, since argv is in the ANSI code page and
  // may have lost characters. Index 0, the program's name, is skipped, and one LocalFree releases
  // the whole array.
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
    // The end is remembered, so later calls do not ask the console for another line.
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
  // The cast keeps bytes above 127 apart from EOF: 0xC3 is returned as 195, not as a negative
  // number.
  return static_cast<unsigned char>(szovegsor[poz++]);
}

std::string begepelt_nev(std::string nev) {
  if (bemenet_terminal() || nev.empty()) return nev;
  // With this flag the conversion returns 0 on any invalid sequence, so a positive length proves
  // the name is UTF-8 already.
  if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, nev.data(), static_cast<int>(nev.size()),
                          nullptr, 0) > 0)
    return nev;
  // Not UTF-8: bytes piped from a console program are in its code page.
  const UINT kodlap = GetConsoleCP() != 0 ? GetConsoleCP() : CP_ACP;
  const int n =
      MultiByteToWideChar(kodlap, 0, nev.data(), static_cast<int>(nev.size()), nullptr, 0);
  std::wstring w(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(kodlap, 0, nev.data(), static_cast<int>(nev.size()), w.data(), n);
  return utf8(w);
}

// The result is for display only: on a console it may be in another code page and no longer name
// the file. Redirected output keeps the UTF-8 bytes.
std::string megjelenitett(const std::string& nev, bool hibakimenet) {
  if (!konzol_e(hibakimenet ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE)) return nev;
  const UINT kodlap = GetConsoleOutputCP();
  return kodlap == CP_UTF8 || kodlap == 0 ? nev : kodolt(szeles(nev), kodlap);
}

void* terulet_foglal(std::size_t n) {
  // Kept until the run ends.
  void* p = std::malloc(n == 0 ? 1 : n);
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

// Zero means that the size is not known in advance, as for a pipe, and is also returned for an
// empty file, so it does not prove that there is nothing to read.
std::uint64_t ismert_meret(const fajlkezelo& f) {
  HANDLE h = reinterpret_cast<HANDLE>(f.h);
  LARGE_INTEGER meret;
  if (GetFileType(h) != FILE_TYPE_DISK || !GetFileSizeEx(h, &meret) || meret.QuadPart <= 0)
    return 0;
  return static_cast<std::uint64_t>(meret.QuadPart);
}

long long fajlbol_olvas(fajlkezelo& f, char* ide, std::size_t n, std::string& hiba) {
  DWORD db = 0;
  // ReadFile takes a 32-bit count, so one call reads at most 1 GiB and may return less than asked;
  // 0 is the end and -1 an error.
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
  // The -1 makes a second close do nothing.
  f.h = -1;
}

// Works in place, as the write position never passes the read position: "a\r\nb" becomes "a\nb"
// and 3 is returned. A CR without an LF after it stays, even as the last byte, so a pair must not
// be split between two calls.
std::size_t szovegkent(char* s, std::size_t n) {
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
    // Access 0 asks only for the file's attributes, and BACKUP_SEMANTICS lets a folder be opened
    // too. A name that cannot be opened, such as an output file not yet made, counts as different.
    HANDLE h =
        CreateFileW(szeles(nev).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    const bool ok = GetFileInformationByHandle(h, &info) != 0;
    CloseHandle(h);
    return ok;
  };
  BY_HANDLE_FILE_INFORMATION ia, ib;
  // The order matters: ia and ib are filled only once both lookups have succeeded.
  return !a.empty() && !b.empty() && azonosito(a, ia) && azonosito(b, ib) &&
         ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
         ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
}

namespace {

// The new output file's name while it stands beside the old one, for the
// Ctrl-C handler to remove; empty when there is none.
wchar_t torlendo[32768];

BOOL WINAPI csere_megszakitas(DWORD) {
  // The file is open with FILE_SHARE_DELETE, so it goes when the run ends.
  if (torlendo[0] != L'\0') DeleteFileW(torlendo);
  return FALSE;  // the default handler ends the run
}

// Keeps the separator so that a file name can be appended: "out\a.txt" gives "out\" and "a.txt"
// gives an empty string. The temporary file thus shares the target's folder, and the final move
// stays on one volume.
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

// A text-mode stream on a file handle.
std::FILE* szovegfolyam(HANDLE h) {
  // Ownership passes from the handle to the descriptor and then to the stream, and each failure
  // closes what is held so far. The caller must not close h after this call.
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
  // A trial opening: OPEN_EXISTING does not truncate, so the old contents stay intact while an
  // unwritable target is found early.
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
    // CREATE_NEW never takes over an existing file; only a name already in use leads to another
    // try.
    h = CreateFileW(uj.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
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
  c.ideiglenes = utf8(uj);
  // The name is in place before the handler is registered, and the + 1 copies its terminator, for
  // which the length check above left room.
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
  // Buffered data may fail to reach the disk only at the flush or the close, so both are checked
  // and the first error is kept. The stream must be open on entry.
  if (std::fflush(c.f) != 0 || std::ferror(c.f)) hiba = std::strerror(errno);
  if (std::fclose(c.f) != 0 && hiba.empty()) hiba = std::strerror(errno);
  c.f = nullptr;
  if (hiba.empty() && !c.kozvetlen &&
      !MoveFileExW(szeles(c.ideiglenes).c_str(), szeles(c.hova).c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const DWORD kod = GetLastError();
    // Replacing a file that another program holds open can also fail with "access denied", so that
    // counts as busy here.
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
  // The stream is closed first, and an empty name means there is no temporary file to delete.
  const std::string uj = csere_bezar(c);
  if (!uj.empty()) DeleteFileW(szeles(uj).c_str());
  torlendo[0] = L'\0';
  SetConsoleCtrlHandler(csere_megszakitas, FALSE);
}

void billentyure_var() {
  // With either end redirected there is no pause, so a script is not left waiting for a key.
  if (bemenet_terminal() && kimenet_terminal()) std::system("PAUSE");
}
