// A near miss: two different values of an attribute that nearly meet, which
// the page names where a join or a learner's answer parts them. "integer":
// natjoin reads both as one whole number (only an integer attribute's values
// are read so; the others' whole number is ""), though it compares bytes;
// "case": they differ only in letter case; else "other".
export function nearMiss(a, aWhole, b, bWhole) {
  if (aWhole && aWhole === bWhole) return "integer";
  if (a.toLowerCase() === b.toLowerCase() && a.toUpperCase() === b.toUpperCase()) return "case";
  return "other";
}

// What the page's words `w` add to a part of that kind.
export function nearMissWords(w, kind) {
  return kind === "integer" ? w.integerMiss : kind === "case" ? w.caseMiss : "";
}
