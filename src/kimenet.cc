/*
 * Empties the buffer into its destination, makes room in it, and sends large texts around it.
 * Waiting bytes are flushed before a direct write, which keeps the order, and after the first
 * failure nothing more is written.
 */
#include "kimenet.h"

#include <algorithm>
#include <cerrno>

#include "platform.h"

namespace {

void irast_jegyez(kimenet& k, bool sikerult) {
  // Later failures leave the first one's errno in place.
  if (sikerult || k.hibas) return;
  k.hibas = true;
  k.hibakod = errno;
}

}  // namespace

bool kiurit(kimenet& k) {
  if (k.cel == nullptr) return !k.hibas;
  if (k.hossz > 0 && !k.hibas)
    irast_jegyez(k, folyamba_ir(k.cel, k.puffer.get(), k.hossz) == k.hossz);
  if (!k.hibas) irast_jegyez(k, std::fflush(k.cel) == 0);
  // Emptied after a failure too: the bytes are dropped, so the buffer does not pile up.
  k.hossz = 0;
  return !k.hibas;
}

irohely helyet_lassan(kimenet& k, std::size_t n) {
  if (k.cel != nullptr) kiurit(k);
  const std::size_t kell = k.hossz + n + kRahagyas;
  if (k.meret < kell) {
    // Without a destination nothing is flushed, so doubling keeps repeated appends from copying
    // everything each time.
    const std::size_t uj = std::max({kell, 2 * k.meret, k.cel != nullptr ? kPuffer : 0});
    std::unique_ptr<char[]> nagyobb(new char[uj]);
    if (k.hossz > 0) std::memcpy(nagyobb.get(), k.puffer.get(), k.hossz);
    k.puffer = std::move(nagyobb);
    k.meret = uj;
  }
  return {k.puffer.get() + k.hossz, k.puffer.get() + k.meret};
}

void ir_lassan(kimenet& k, std::string_view s) {
  if (k.cel != nullptr && s.size() >= kPuffer) {
    kiurit(k);
    if (!k.hibas) irast_jegyez(k, folyamba_ir(k.cel, s.data(), s.size()) == s.size());
    return;
  }
  irohely h = helyet_lassan(k, s.size());
  std::memcpy(h.p, s.data(), s.size());
  k.hossz += s.size();
}

void idezve_ir(kimenet& k, std::string_view s, char idezojel) {
  const char jel[1] = {idezojel};
  ir(k, {jel, 1});
  // Each piece ends with the quote found, then one more follows: a'b becomes 'a''b'.
  for (std::size_t p; (p = s.find(idezojel)) != std::string_view::npos; s.remove_prefix(p + 1)) {
    ir(k, s.substr(0, p + 1));
    ir(k, {jel, 1});
  }
  ir(k, s);
  ir(k, {jel, 1});
}
