// Sharing an input by its address: the page's address with #in= and the
// input's bytes in base64url, copied where the browser lets the page copy;
// and the input such an address brings.
"use strict";
const natjoinShare = (() => {
  const $ = (id) => document.getElementById(id);

  // The #in= part of an address: the input's bytes, or null.
  function addressInput() {
    const m = /^#in=([A-Za-z0-9_-]*)$/.exec(location.hash);
    if (!m) return null;
    try {
      return natjoinTexts.base64ToBytes(m[1]);
    } catch (e) {
      return null;
    }
  }

  function shareAddress(bytes) {
    return location.href.replace(/#.*$/, "") + "#in=" + natjoinTexts.bytesToBase64url(bytes);
  }

  // Puts the address of `bytes` in the address bar and copies it.
  async function share(bytes) {
    const words = natjoinStatus.words();
    const address = shareAddress(bytes);
    history.replaceState(null, "", address);
    const note = $("share-note");
    let copied = false;
    try {
      await navigator.clipboard.writeText(address);
      copied = true;
    } catch (e) {
      const field = document.createElement("textarea");
      field.value = address;
      document.body.append(field);
      field.select();
      try {
        copied = document.execCommand("copy");
      } catch (e2) {
        copied = false;
      }
      field.remove();
    }
    note.textContent =
      (copied ? words.copied : words.address) +
      (address.length > 2000000 ? words.tooLong(address.length) : address);
    note.hidden = false;
  }

  return {
    share,
    // Whether the address brings an input, and its bytes (null when its #in=
    // cannot be read).
    fromAddress() {
      return location.hash.startsWith("#in=") ? { bytes: addressInput() } : null;
    },
  };
})();
