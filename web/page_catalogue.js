// The page's copy of natjoin's message catalogue (src/uzenetek.json): the
// catalogue without its "about", and without the kinds that only the console
// program's report of a check words (its findings, misconceptions, verdicts
// and gradebook), which the page words itself from the check's record
// (words.js). The page is one file that a person downloads, and those kinds
// are a third of the catalogue.
export const CONSOLE_REPORT = /^(lelet_|tevhit_|mezo_|itelet_|javitas_|osszesites|resz_|kozel_|bemeneti_sor$|sor_ertekei$)/;

export function pageCatalogue(catalogue) {
  return Object.fromEntries(Object.entries(catalogue).filter(([kind]) => kind !== "about" && !CONSOLE_REPORT.test(kind)));
}
