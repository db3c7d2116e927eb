// natjoin --check: a teacher's check of learners' answer files against one
// input. The input is run as a run is (its warnings and refusals as a run's,
// without the report and the output file); then each answer file is read and
// judged (biralat.h), and standard output gets a line naming it with its
// verdict (right; wrong, with the number of differences; unreadable, at a
// line), then its findings, as much as the hint level tells. An answer
// argument that is a folder stands for every regular file in it and its
// subfolders, each named by its path inside it, in the order of those paths'
// bytes. With more than one answer a summary follows, a line an answer,
// which a CSV file (RFC 4180) can hold too, a gradebook: the answer, its
// verdict, its score (biralat.h's pontszam), the numbers of missing rows,
// extra rows, rows counted otherwise and column findings, and an unreadable
// answer's line; the summary and the CSV in the same words, of the language
// asked for.
#pragma once

#include <string>
#include <vector>

#include "biralat.h"
#include "uzenet.h"

struct javitas_beallitas {
  std::string be_nev;                 // the input file
  std::vector<std::string> valaszok;  // the answer files and folders, as given
  tipp_szint szint = tipp_szint::minden;
  std::string osszesites;  // the summary's CSV file; none when empty
  nyelv ny = nyelv::magyar;
};

// Checks the answers; the exit status: 0 when every answer is right, 1 when
// one is wrong or unreadable (an answer file that cannot be read too).
// Refuses (hiba.h) as a run of the input does, and with `kHibasOutput` when
// the summary cannot be written.
int valaszokat_javit(const javitas_beallitas& b);
