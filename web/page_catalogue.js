// The page's copy of natjoin's message catalogue (src/uzenetek.json): the
// catalogue without its "about", and without the kinds that only the console
// program's report of a check words (its findings, misconceptions, verdicts
// and gradebook), which the page words itself from the check's record
// (words.js), nor the SQL script's comments. The page is one file that a
// person downloads, and those kinds are a third of the catalogue.
export const CONSOLE_REPORT = /^(lelet_|tevhit_|mezo_|itelet_|javitas_|osszesites|resz_|kozel_|bemeneti_sor$|sor_ertekei$)/;

// The kinds that the core words into the SQL script's comments itself, in
// the language it is asked for: the page shows the script as text.
export const SCRIPT_COMMENTS = /^szkript_/;

export function pageCatalogue(catalogue) {
  return Object.fromEntries(Object.entries(catalogue).filter(
    ([kind]) => kind !== "about" && !CONSOLE_REPORT.test(kind) && !SCRIPT_COMMENTS.test(kind)));
}
