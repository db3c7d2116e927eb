// The run's record for the web page, written field by field (rekord.h says
// how a record is laid out).
#include "rekord.h"

#include <bit>
#include <cstring>

#include "protokoll.h"

// WebAssembly is little-endian: a number's bytes are its record's.
static_assert(std::endian::native == std::endian::little);

namespace {

void szam_ir(std::string& ide, std::uint32_t n) {
  char b[4];
  std::memcpy(b, &n, 4);
  ide.append(b, 4);
}

void szoveg_ir(std::string& ide, std::string_view s) {
  szam_ir(ide, static_cast<std::uint32_t>(s.size()));
  ide += s;
  // The outer remainder keeps a full length unpadded: 5 bytes get 3 zeros, 8 get none rather than
  // 4.
  ide.append((4 - s.size() % 4) % 4, '\0');
}

// Counts the field as soon as its name and kind are written, so the caller must append the value
// next.
void mezo(rekord& r, std::string_view nev, protokoll::field_kind::fajta fajta) {
  szoveg_ir(r.ide, nev);
  szam_ir(r.ide, fajta);
  ++r.mezok;
}

}  // namespace

rekord rekord_kezd(std::string& ide) {
  // An offset, not a pointer, marks the count's place, since appending may move the buffer.
  rekord r{ide, ide.size()};
  szam_ir(ide, 0);
  return r;
}

// Overwrites the zero that rekord_kezd left; until then the record reads as having no fields.
void rekord_zar(const rekord& r) { std::memcpy(r.ide.data() + r.szamlalo_helye, &r.mezok, 4); }

void szam(rekord& r, std::string_view nev, std::uint32_t n) {
  mezo(r, nev, protokoll::field_kind::number);
  szam_ir(r.ide, n);
}

void szoveg(rekord& r, std::string_view nev, std::string_view s) {
  mezo(r, nev, protokoll::field_kind::text);
  szoveg_ir(r.ide, s);
}

void szamok(rekord& r, std::string_view nev, const std::vector<std::uint32_t>& n) {
  mezo(r, nev, protokoll::field_kind::numbers);
  szam_ir(r.ide, static_cast<std::uint32_t>(n.size()));
  r.ide.append(reinterpret_cast<const char*>(n.data()), n.size() * 4);
}

// Writes only the count; the records that follow count their own fields and leave `r.mezok` alone.
void rekordok(rekord& r, std::string_view nev, std::size_t db) {
  mezo(r, nev, protokoll::field_kind::records);
  szam_ir(r.ide, static_cast<std::uint32_t>(db));
}
