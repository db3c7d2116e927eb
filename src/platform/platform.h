// The platform: everything that differs between Windows and POSIX systems.
//
// The rest of the program reads and writes text with "\n" line ends and
// handles file names as bytes. On POSIX systems both pass unchanged. On
// Windows, names are UTF-8 here and the system's wide names below this unit;
// a file read as text has every CR LF pair read as LF, and standard output,
// standard error and the output file are written as text, every LF as CR LF.
// platform_windows.cc is built for Windows; platform_posix.cc, or the web
// page's platform_web.cc, with platform_bajtonkent.cc elsewhere.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// The line end that a text file gets for every "\n" written: CR LF on
// Windows, LF elsewhere.
extern const std::string_view kSorvege;

// What the program writes for a CR LF line end in a text it writes (a CSV
// file's): "\n" where text is written with CR LF line ends (Windows), "\r\n"
// elsewhere.
extern const std::string_view kCrLf;

// Sets up standard output and standard error for the run and returns the
// program's arguments, the program's own name left out.
std::vector<std::string> platform_indit(int argc, char** argv);

// Whether standard input, or standard output, is a terminal (on Windows a
// console).
bool bemenet_terminal();
bool kimenet_terminal();

// The next byte typed on standard input, or EOF. A console's keys arrive as
// UTF-8.
int begepelt_bajt();

// A file name read from standard input, as the program keeps names: on
// Windows, bytes that are not UTF-8 are taken in the console's code page.
std::string begepelt_nev(std::string nev);

// Where the program's manual is, as `--help` names it.
extern const std::string_view kKezikonyv;

// Where the web page is, as `--help` names it; empty where there is none.
std::string oldal_helye();

// A file name, or a system's message, as it is written to standard output,
// or with `hibakimenet` to standard error, among bytes of the input: on a
// Windows console in the input's code page (`konzol_kodolasa`), elsewhere as
// it is kept.
std::string megjelenitett(const std::string& nev, bool hibakimenet);

// Writes `n` bytes to `f` (standard output, standard error or a file) and
// returns how many were written. On a Windows console the bytes are the
// input's text, in the input's code page, and are shown as its letters
// (WriteConsoleW); everywhere else they are written as they are.
std::size_t folyamba_ir(std::FILE* f, const char* p, std::size_t n);

// Takes the code page of what a console shows from the input text: UTF-8
// when the whole input is valid UTF-8, else the system's ANSI code page
// (Windows; elsewhere bytes are shown as they are). Until an input is read,
// UTF-8.
void konzol_kodolasa(std::string_view szoveg);

// A file open for reading, by the system's own handle.
struct fajlkezelo {
  std::intptr_t h = -1;
};

// Opens the file `nev` for reading; on failure `hiba` says what the system
// reported.
bool olvasasra_nyit(const std::string& nev, fajlkezelo& f, std::string& hiba);

// The size of an open regular file, or 0 when it is not known (a pipe, a
// device, a file in /proc) or the file is empty.
std::uint64_t ismert_meret(const fajlkezelo& f);

// Reads at most `n` bytes to `ide`: their number, 0 at the file's end, or -1
// with `hiba` set when the read fails.
long long fajlbol_olvas(fajlkezelo& f, char* ide, std::size_t n, std::string& hiba);

void fajlt_bezar(fajlkezelo& f);

// The `n` bytes at `s` read as text, in place; returns their new number. On
// Windows every CR LF pair is one LF (a lone CR stays, and a Ctrl-Z byte is
// data); elsewhere the bytes stay as they are.
std::size_t szovegkent_olvas(char* s, std::size_t n);

// Memory for the run's large arrays, the arena: the input text and the
// offsets of its values. On Linux it comes from one region that the kernel
// may back with 2 MiB pages, so that a run takes a handful of page faults
// where it would take one per 4 KiB. 64-byte aligned; the bytes are not
// cleared. Never fails: it throws std::bad_alloc instead.
void* terulet_foglal(std::size_t n);

// Gives back everything `terulet_foglal` handed out, for a new input.
void terulet_ujrakezd();

// What the system writes between a path's parts: "\\" on Windows, "/"
// elsewhere. Either is read on Windows.
extern const std::string_view kUtvonalElvalaszto;

// The names that an answer argument stands for. On Windows, whose console
// hands a program `*` and `?` as they are typed, an argument whose last part
// holds them stands for the files and folders in its folder whose names match
// it (letter case aside; hidden and system ones left out), each written as
// the argument's folder part and the name, in no set order; where nothing
// matches, and elsewhere, where the shell has expanded them, for itself.
std::vector<std::string> mintat_kifejt(const std::string& minta);

// Whether `nev` names a folder (through a symbolic link too).
bool mappa_e(const std::string& nev);

// What a folder holds for --check: a regular file, by its path inside the
// folder; or a folder that cannot be read (the path inside it, empty for the
// folder itself), with what the system reported.
struct mappabeli {
  std::string nev;
  std::string hiba;  // empty for a file
};

// The regular files under the folder `mappa` and its subfolders, and those
// folders that cannot be read, in no set order. A path's parts are joined
// with kUtvonalElvalaszto. Hidden ones are left out: a name that starts with a
// dot, and on Windows a file or folder marked hidden or system. A symbolic
// link to a file is read as the file; one to a folder (on Windows, any
// reparse point that is a folder) is not followed, so that no folder is read
// twice.
std::vector<mappabeli> mappa_fajljai(const std::string& mappa);

// Whether the names `a` and `b` lead to one and the same existing file
// (links, other spellings and hard links included).
bool azonos_fajl(const std::string& a, const std::string& b);

// An output file being replaced. A regular file, or one that does not exist
// yet, is written to a new file beside it (on Linux an unnamed one where the
// file system allows) that is moved over the old one only when complete; a
// device or a pipe is written directly. An interrupt before the move removes
// the new file. Only this unit reads or writes the fields.
struct csere {
  std::FILE* f = nullptr;  // the stream to write, as text
  std::string hova;        // the file that is replaced, links followed
  std::string ideiglenes;  // the new file's name while it has one beside `hova`
  bool kozvetlen = false;  // written directly: a device or a pipe
  int fd = -1;             // an unnamed new file (POSIX)
  int mod = 0;             // the permission bits to give it (POSIX)
};

// The stream to write the new file to, as text.
inline std::FILE* csere_folyama(const csere& c) { return c.f; }

// Whether the file is written directly, with no new file beside it.
inline bool kozvetlenul_irt(const csere& c) { return c.kozvetlen; }

// Why an output file cannot be replaced.
enum class csere_hiba {
  nincs,
  nem_nyithato,      // a device or a pipe that cannot be opened
  nem_irhato,        // an existing file that the user may not write
  foglalt,           // an existing file that another program holds open
  nem_hozhato_letre  // the new file cannot be made beside it
};

// Makes `c` an output written directly through `f`, a device or a pipe that
// the caller opened: `nem_nyithato`, with what the system reported in `ok`,
// when it could not be opened.
inline csere_hiba kozvetlenul_ir(csere& c, std::FILE* f, std::string& ok) {
  c.kozvetlen = true;
  c.f = f;
  if (f != nullptr) return csere_hiba::nincs;
  ok = std::strerror(errno);
  return csere_hiba::nem_nyithato;
}

// Opens `nev` for writing as `c`; on failure `ok` says what the system
// reported.
csere_hiba csere_nyit(csere& c, const std::string& nev, std::string& ok);

// Writes out and closes the new file and moves it over the old one. Returns
// what went wrong, or an empty text; the old file then stays as it was and the
// new one is removed. `foglalt` tells that another program holds the old file
// open.
std::string csere_befejez(csere& c, bool& foglalt);

// Closes and removes an unfinished new file; does nothing after
// `csere_befejez`.
void csere_elvet(csere& c);

// Closes the new file's stream, if it is open, and hands over the name the
// new file has beside the old one, for the caller to remove (empty when it
// has none).
inline std::string csere_bezar(csere& c) {
  if (c.f != nullptr) std::fclose(c.f);
  c.f = nullptr;
  std::string nev;
  nev.swap(c.ideiglenes);
  return nev;
}

// Waits for a key press before the run ends, only when both standard input
// and standard output are a terminal or a console: on Windows the command
// processor runs "PAUSE"; elsewhere a prompt is shown and one key, with all the
// bytes it sends, is read, the terminal settings restored afterwards (also when
// the wait is interrupted). Standard output must be flushed before.
void billentyure_var();
