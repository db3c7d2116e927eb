// The platform: everything that differs between Windows and POSIX systems.
//
// The rest of the program reads and writes text with "\n" line ends and
// handles file names as bytes. On POSIX systems both pass unchanged. On
// Windows, names are UTF-8 here and the system's wide names below this unit;
// a file read as text has every CR LF pair read as LF, and standard output,
// standard error and the output file are written as text, every LF as CR LF.
// One of platform_posix.cc and platform_windows.cc is built.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// The line end that a text file gets for every "\n" written: CR LF on
// Windows, LF elsewhere.
extern const std::string_view kSorvege;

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

// A file name as it is written to standard output, or with `hibakimenet` to
// standard error, so that the user can read it there: on a Windows console in
// the console's code page, elsewhere as it is kept.
std::string megjelenitett(const std::string& nev, bool hibakimenet);

// How reading a file went: `hiba` says what went wrong, empty when nothing
// did; `megnyilt` whether the file could be opened; `tul_nagy` whether it
// held more than the bytes allowed, which were then not all read.
struct olvasas {
  std::string hiba;
  bool megnyilt = false;
  bool tul_nagy = false;
};

// Reads the whole file `nev`, at most `max` bytes, as text into `szoveg`, in
// memory from `terulet_foglal` that has `utana` more readable bytes after the
// text, all zero.
olvasas beolvas(const std::string& nev, std::size_t max, std::size_t utana,
                std::string_view& szoveg);

// Memory for the run's large arrays: the input text and the offsets of its
// values. On Linux it comes from one region that the kernel may back with
// 2 MiB pages, so a run takes a handful of page faults where it took one per
// 4 KiB, each of which costs 5 to 11 microseconds on these virtual machines
// (535 to 1529 of them a run on the benchmark). 64-byte aligned; the bytes
// are not cleared. Never fails: it throws std::bad_alloc instead.
void* terulet_foglal(std::size_t n);

// Gives back everything `terulet_foglal` handed out, for a new input.
void terulet_ujrakezd();

// A read buffer of `hely` bytes (and `utana` more) that `hossz` bytes have
// filled, moved to one twice as large: returns it and doubles `hely`.
inline char* puffert_novel(char* puffer, std::size_t hossz, std::size_t& hely,
                           std::size_t utana) {
  char* nagyobb = static_cast<char*>(terulet_foglal(2 * hely + utana));
  std::memcpy(nagyobb, puffer, hossz);
  hely *= 2;
  return nagyobb;
}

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

// Why an output file cannot be replaced.
enum class csere_hiba {
  nincs,
  nem_nyithato,      // a device or a pipe that cannot be opened
  nem_irhato,        // an existing file that the user may not write
  foglalt,           // an existing file that another program holds open
  nem_hozhato_letre  // the new file cannot be made beside it
};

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

// Waits for a key press before the run ends, only when both standard input
// and standard output are a terminal or a console: on Windows the command
// processor runs "PAUSE"; elsewhere a prompt is shown and one key, with all the
// bytes it sends, is read, the terminal settings restored afterwards (also when
// the wait is interrupted). Standard output must be flushed before.
void billentyure_var();
