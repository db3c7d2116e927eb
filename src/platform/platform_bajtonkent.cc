// The platform where names and bytes pass unchanged: POSIX systems and the
// web page. A line ends in LF, a text is read as its bytes, a name is shown
// as it is kept, bytes are written as they are, and the manual is man's.
#include "platform.h"

const std::string_view kSorvege = "\n";
const std::string_view kCrLf = "\r\n";

std::size_t szovegkent_olvas(char*, std::size_t n) { return n; }

std::string begepelt_nev(std::string nev) { return nev; }

const std::string_view kKezikonyv = "man natjoin";

std::string megjelenitett(const std::string& nev, bool) { return nev; }

std::size_t folyamba_ir(std::FILE* f, const char* p, std::size_t n) {
  return std::fwrite(p, 1, n, f);
}

void konzol_kodolasa(std::string_view) {}

const std::string_view kUtvonalElvalaszto = "/";

std::vector<std::string> mintat_kifejt(const std::string& minta) { return {minta}; }
