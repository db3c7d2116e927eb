// The run's record for the web page: a buffer of named fields that the page
// reads by their names (web/record.js), so that the ones who write its
// fields, the page's units in web/core/, are the only places that lay the
// record out.
//
// A record is its number of fields, then each field: its name (a text), its
// kind (protocol.json's fieldKind) and its value. A number: 4 bytes,
// little-endian; a text: its length as a number, then its bytes and zero
// bytes up to a multiple of 4; numbers: how many, then each; records: how
// many, then each. Every field starts at a multiple of 4 bytes, so that the
// page reads numbers in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A record being written at the end of `ide`: its field count is filled in
// by rekord_zar.
struct rekord {
  std::string& ide;
  std::size_t szamlalo_helye;
  std::uint32_t mezok = 0;
};

rekord rekord_kezd(std::string& ide);
void rekord_zar(const rekord& r);

void szam(rekord& r, std::string_view nev, std::uint32_t n);
void szoveg(rekord& r, std::string_view nev, std::string_view s);
void szamok(rekord& r, std::string_view nev, const std::vector<std::uint32_t>& n);

// A field of `db` records, which the caller writes next into the same
// buffer, each with rekord_kezd and rekord_zar.
void rekordok(rekord& r, std::string_view nev, std::size_t db);
