// The page's own words, in English and in Hungarian. The console report and
// the output file are not among them: they stay exactly as the program
// writes them; natjoin's warnings and refusals are worded from the core's
// catalogue (messages.js), in the language that `lang` names. A word is a
// text, or a function of the values it names.

import protocol from "./protocol.json" with { type: "json" };

// A word said: the text, or the function called with `args`.
export function say(w, key, ...args) {
  const word = w[key];
  return typeof word === "function" ? word(...args) : word;
}

// What words `w` add where two values part, by how near they are (a number
// of protocol.json's nearKind): a near miss is named.
const nearName = Object.fromEntries(Object.entries(protocol.nearKind).map(([name, n]) => [n, name]));
export function nearWords(w, kind) {
  const name = nearName[kind];
  return name === "integer" ? w.integerMiss : name === "letterCase" ? w.caseMiss : "";
}

// A value as the words show it: the empty value named, in each language.
const valueIn = (empty) => (v) => (v === "" ? empty : v);
const enValue = valueIn("(empty)");
const huValue = valueIn("(üres)");

// What the two languages say alike, but for how `value` shows a value and
// for their "and": an attribute's value, a row's values, a row with its
// input lines, and two attributes with their relations, as the SQL section
// names a place where NATURAL JOIN parts ("dept int (emp) and dept char(3)
// (dep)").
const alike = (value, and) => ({
  and,
  equalValue: (a, v) => a + " = " + value(v),
  rowValues: (values) => values.map(value).join(", "),
  unmatchedRow: (what, lines) => what + (lines ? " (" + lines + ")" : ""),
  attributePair: (a, ra, b, rb) => a + " (" + ra + ")" + and + b + " (" + rb + ")",
});

// In English, a count and its noun: "1 row", "2 rows".
const counted = (n, one, many) => n + " " + (n === 1 ? one : many);

// In Hungarian, an ordinal number: "3." (the third); and the definite
// article before a word that the page does not know, "a" before a consonant
// and "az" before a vowel: "a(z)", or "A(z)" at the start of a sentence.
const nth = (n) => n + ".";
const az = (word) => "a(z) " + word;
const Az = (word) => "A(z) " + word;

// How many times, in words: "once", "twice", "3 times"; "egyszer",
// "kétszer", "3-szor" (the suffix as the number's last word sounds).
const times = {
  en: (n) => (n === 1 ? "once" : n === 2 ? "twice" : n + " times"),
  hu: (n) => {
    if (n === 1) return "egyszer";
    if (n === 2) return "kétszer";
    const ones = ["", "szer", "szer", "szor", "szer", "ször", "szor", "szer", "szor", "szer"];
    const tens = ["", "szer", "szor", "szor", "szer", "szer", "szor", "szer", "szor", "szer"];
    const suffix = n % 10 ? ones[n % 10] : n % 100 ? tens[(n % 100) / 10] : n % 1000 ? "szor" : "szer";
    return n + "-" + suffix;
  },
};

// How many of the common attributes the nearest rows agree on, from the
// fewest to the most: "1", "0 or 1", "0 to 2" (`or`, `to` in the language).
const agreeing = (min, max, or, to) => (min === max ? String(min) : max === min + 1 ? min + or + max : min + to + max);

export const languages = {
  en: {
    ...alike(enValue, " and "),
    lang: "en",
    times: times.en,
    languageLabel: "Language",
    intro: "The natural join of the relations in one text file, left to right, step by step, " +
      "run by natjoin's own core in this page. Nothing leaves your computer.",
    input: "Input",
    run: "Run",
    openFile: "Open file…",
    example: "Example",
    share: "Share",
    inputLabel: "The input file",
    editAll: "Show and edit the whole input",
    inputHint: "Type or paste the input, open a file or drop one here; Run or Ctrl+Enter.",
    runHeading: "Run",
    notRun: "Not run yet.",
    diagnostics: "Warnings and the refusal",
    consoleReport: "Console report",
    downloadReport: "Download report",
    outputFile: "Output file",
    download: "Download",
    steps: "Steps",
    stepsHint: "Each loaded relation, each join's result and the final table. The attributes " +
      "that a join's two sides have in common are marked ⋈ (common). Choose a row number of a " +
      "join's result to see where the row came from.",
    common: "common",
    commonTitle: "common attribute of the join",
    notUtf8: (as) => "This input is not UTF-8 text: it is shown as " + as +
      ", and it runs as the bytes it is. An edit here turns it into UTF-8.",
    partial: (bytes, chars) => "The input is large (" + bytes.toLocaleString("en") +
      " bytes): the box shows its first " + chars.toLocaleString("en") +
      " characters and cannot be edited. It runs whole.",
    badAddress: "The address's #in= is not base64url: the example is shown instead.",
    fromAddress: "The input came with the page's address.",
    fromExercise: "The input came with an exercise's address.",
    copied: "The address of this input is copied: ",
    address: "The address of this input: ",
    tooLong: (n) => "(" + counted(n, "character", "characters") + ": too long for most browsers)",
    onPage: "Running on the page itself (no worker could start): the page waits until it ends…",
    running: "Running…",
    runningFor: (s) => "Running… " + s + " s",
    couldNotFinish: (m) => "The run could not finish: " + m,
    ok: (ms, total) => "Exit status 0: the run is complete; its report and output file are below. It took " +
      ms + " ms (" + total + " ms with the page's part).",
    exerciseReady: "The exercise's input is above. Work out the result of its joins by hand, write it in " +
      "Your answer, and Check it.",
    refused: (status, text) => "Refused: exit status " + status + ", no output file is written. " + text,
    outOfMemory: "The run ran out of memory: the input is too large for this browser.",
    exitStatus: (s) => "  (exit status " + s + ")",
    selectLine: (n) => "Select line " + n + " of the input",
    lineMark: (n, kind) => "line " + n + ": " + (kind === "refusal" ? "refusal" : "warning"),
    finalTable: "the final table",
    stepInfo: (names, rows, cols) => " " + names + ": " + counted(rows, "row", "rows") + ", " +
      counted(cols, "column", "columns"),
    stepColumns: (names, cols) => " " + names + ": " + counted(cols, "column", "columns"),
    joinedOn: (list) => "; joined on " + list,
    noCommon: "; no common attribute",
    firstRows: (shown, all) => "The first " + shown + " of " + all + " rows; the console report has them all.",
    rowNumber: "row",
    whereFrom: (r) => "Where row " + r + " came from",
    relationStep: (j, name) => "relation " + j + ", " + name,
    joinStep: (k) => "the result of join " + k,
    originHeading: (k, r) => "Row " + r + " of the result of join " + k,
    cameFrom: "It was made of these rows of the loaded relations:",
    sourceRow: (name, j, r, line) => name + " (relation " + j + "), row " + r + ", input line " + line,
    throughResults: "through these rows of the results before it:",
    resultRow: (k, r) => "row " + r + " of the result of join " + k,
    joinedBy: (k) => "Join " + k + " matched them on",
    noCommonAttributes: "no common attribute (every pair of rows)",
    closeOrigin: "Close",
    unmatchedHeading: "Rows without a partner",
    everyRowMatched: "Every row of both sides found a partner.",
    sideLeft: (k) => k === 1 ? "left side" : "left side (the result so far)",
    sideRight: "right side",
    noPartner: (side, all) => "On the " + side + ", " + counted(all, "row", "rows") + " found no partner:",
    rowOf: (name, r) => "row " + r + " of " + name,
    resultRowOf: (r) => "row " + r + " of the result so far",
    lineList: (list) => (list.length === 1 ? "input line " : "input lines ") + list.join(", "),
    itsValues: (list) => "Its " + list + ".",
    otherEmpty: "The other side has no rows.",
    nearest: (min, max, n, count) => "Nearest on the other side" +
      (count > 3 ? " (" + count + " rows, the first three)" : "") + ", agreeing on " +
      agreeing(min, max, " or ", " to ") + " of " + counted(n, "common attribute", "common attributes") + ":",
    partsAt: (what, parts) => what + ": " + parts.join(", and "),
    partHere: (a, mine, theirs) => a + " is " + enValue(mine) + " here, " + enValue(theirs) + " there",
    twiceNote: (a) => "The attribute " + a + " stands twice on one side, because the headers are not in " +
      "ascending order of name: it is one attribute, counted once.",
    bothEmpty: "Both sides are empty.",
    integerMiss: " — equal as whole numbers, not as bytes; natjoin compares bytes",
    caseMiss: " — different only in letter case",
    clash: (name, l, r) => "The attribute " + name + " is " + l + " on the left and " + r +
      " on the right: one name with two types is two attributes, and the join does not compare them.",
    refusedJoin: "The next join was refused (see the refusal above): it has no result to show.",
    answerHeading: "Your answer",
    answerLabel: "Your result, written as natjoin writes its result block",
    answerHint: "Work the join out by hand and write its result here as natjoin writes its result " +
      "block: result(attribute type, ...) on the first line (you may leave it out: then the columns are " +
      "the result's, in its order), then one row a line, the values parted by commas. Check compares " +
      "it with the result of the input above.",
    check: "Check",
    checking: "Checking…",
    answerEmpty: "Write your answer in the box first.",
    answerNoResult: "The input above has no result to check against: its run was refused.",
    answerRight: "Right: your answer is the result, row for row.",
    answerWrong: (n) => "Not yet: " + counted(n, "thing differs", "things differ") + " from the result.",
    answerWrongOnly: "Not yet: your answer is not the result.",
    answerUnreadable: (line, why) => "Your answer cannot be read at its line " + line + ": " + why,
    anotherHeader: "a second header: an answer is one block, its header first.",
    answerRefused: (why) => "natjoin would refuse it in an input: " + why,
    whiteSpace: (v) => "the value " + v + " holds white space, which natjoin's values never do (a comma parts two " +
      "values).",
    valueCount: (n, want, row, headed) => "the row " + row + " has " + counted(n, "value", "values") +
      (headed ? ", the header " + counted(want, "attribute", "attributes") : ", the rows before it " + want) + ".",
    otherOrder: (list) => "Your columns are in another order than the result's: " + list + ".",
    otherType: (name, types) => "The input writes " + name + " with the type " + types + ": the same name with " +
      "another type is another attribute.",
    madeOf: (list) => "It is made of " + list + ".",
    nowhere: (a, v) => "The value " + enValue(v) + " of " + a + " is in no input row.",
    nearestRows: (list) => "The input rows nearest to it: " + list + ".",
    droppedAt: (k, parts) => "Join " + k + " drops them: " + parts + ".",
    differsFrom: (parts) => "They make a result row that differs from yours: " + parts + ".",
    droppedOn: (k, attributes) => "Join " + k + " drops them: they part on " + attributes + ".",
    differsIn: (attributes) => "They make a result row that differs from yours in " + attributes + ".",
    partNamed: (a, mine) => a + (mine === null ? "" : " (" + enValue(mine) + " in yours)"),
    misconception: (key, did, probable) => (probable ? "Probably a misconception (" + key + "): this looks like " +
      "the answer of a learner who " : "A misconception (" + key + "): this is the answer of a learner who ") + did + ".",
    moreRows: (kind, n) => "And " + counted(n, "more row", "more rows") +
      { missing: " missing.", extra: " not in the result.", count: " counted another number of times." }[kind],
    kindsCounts: (missing, extra, count) => "Rows missing: " + missing + "; rows not in the result: " + extra +
      "; rows counted otherwise: " + count + ".",
    partOf: (a, mine, theirs) => a + " is " + enValue(mine) + " on the left and " + enValue(theirs) + " on the right",
    partYours: (a, mine, theirs) => a + " is " + enValue(mine) + " in yours and " + enValue(theirs) + " in the input",
    inputRow: (name, j, r, line) => "row " + r + " of " + name + " (relation " + j + ", input line " + line + ")",
    chainHeading: "The chain",
    rowCount: (n) => counted(n, "row", "rows"),
    crossShort: "no common attribute",
    refusedShort: "refused",
    chainRelation: (j, name, rows) => "Relation " + j + ", " + name +
      (rows === null ? "" : ": " + counted(rows, "row", "rows")) + ".",
    chainJoin: (k, common, rows) => "Join " + k + (common.length ? " on " + common.join(", ")
      : ", with no common attribute: the cross product") + (rows === null ? "" : ": " + counted(rows, "row", "rows")) + ".",
    chainRefused: (k) => "Join " + k + " was refused.",
    shareExercise: "Share as an exercise",
    makerHeading: "Make an exercise of this input",
    makerHint: "An exercise shows the learner this input, read-only, and an answer box; it hides the joins' " +
      "results until the answer is right. Share it as a link, which opens only where this page has a web " +
      "address (a link to a page opened from a file opens on this computer alone), or save it as a file, " +
      "which opens by double-click on any computer, offline: mail it, or put it on your course site.",
    exerciseNameLabel: "Exercise name",
    hintsLabel: "What a wrong answer tells",
    hintsVerdict: "the verdict only",
    hintsKinds: "the verdict and how many rows differ",
    hintsRows: "what differs, but no value of the input",
    hintsAll: "everything",
    shareWarnings: "Show the input's warnings (with what differs or everything)",
    shareSolution: "Offer “See the solution”",
    saveExercise: "Save the exercise as a file",
    exerciseSaved: (name) => "The exercise is saved as " + name + " (in your downloads): it opens by " +
      "double-click on any computer, offline.",
    answerLeftOut: "The answer box holds rows of the result, so it is left out of the exercise, which " +
      "would give its answer away.",
    fileAddress: "This page is opened from a file, so the link opens only on this computer. To send an " +
      "exercise, save it as a file; or put natjoin.html on a web address and share from there.",
    exerciseNote: "An exercise: the joins' results are hidden until your answer below is right.",
    // What a wrong answer tells in an exercise, by hint level (protocol.json's hints).
    hintsNote: {
      verdict: "A wrong answer is told only as wrong.",
      kinds: "A wrong answer is told with how many rows are missing, extra or counted otherwise, and " +
        "which columns differ.",
      rows: "A wrong answer is told with what differs, but no value of the input that your answer does " +
        "not hold.",
      all: "A wrong answer is told with everything that differs.",
    },
    showSolution: "See the solution",
    leaveExercise: "Leave the exercise",
    handInHeading: "Hand in",
    handInHint: "Type your name and save your answer: it becomes a text file named after the exercise " +
      "and you, in your downloads, to hand in as your teacher asks.",
    learnerLabel: "Your name",
    saveAnswer: "Save my answer",
    nameFirst: "Type your name first.",
    answerSaved: (name) => "Your answer is saved as " + name + ".",
    hiddenText: "(The joins' results are hidden in this exercise.)",
    downloadCsv: "Download the result as CSV",
    sqlHeading: "In SQL",
    sqlHint: "The same join as an SQL script, as natjoin --sql writes it: a table per relation, and " +
      "one SELECT that gives the result's rows in natjoin's order. It runs unchanged in sqlite3, " +
      "in psql (PostgreSQL 13 or later) and in DuckDB, for example: natjoin --sql input.txt | sqlite3",
    downloadSql: "Download the SQL script",
    sqlScript: "The script",
    sqlWriting: "Writing the script…",
    sqlSame: "NATURAL JOIN gives the same result here: the comment before the SELECT shows the query.",
    sqlDiffers: "NATURAL JOIN joins on names alone; here it would give another result than natjoin:",
    sqlRefused: (text) => "natjoin --sql refuses this input: " + text,
    sqlNoRun: "The input was refused, so there is no script.",
  },
  hu: {
    ...alike(huValue, " és "),
    lang: "hu",
    times: times.hu,
    languageLabel: "Nyelv",
    intro: "Egy szövegfájl relációinak természetes joinja balról jobbra, lépésről lépésre, a " +
      "natjoin saját magjával, ebben az oldalban. Semmi sem hagyja el a gépét.",
    input: "Bemenet",
    run: "Futtatás",
    openFile: "Fájl megnyitása…",
    example: "Példa",
    share: "Megosztás",
    inputLabel: "A bemeneti fájl",
    editAll: "A teljes bemenet megjelenítése és szerkesztése",
    inputHint: "Írja be vagy illessze be a bemenetet, nyisson meg vagy húzzon ide egy fájlt; " +
      "Futtatás vagy Ctrl+Enter.",
    runHeading: "Futás",
    notRun: "Még nem futott.",
    diagnostics: "Figyelmeztetések és az elutasítás",
    consoleReport: "Konzolkimenet",
    downloadReport: "A konzolkimenet letöltése",
    outputFile: "Kimeneti fájl",
    download: "Letöltés",
    steps: "Lépések",
    stepsHint: "Minden betöltött reláció, minden join eredménye és a végeredmény. A join két " +
      "oldalán közös attribútumok jele ⋈ (közös). Egy join eredményének sorszámát választva " +
      "látszik, honnan jött a sor.",
    common: "közös",
    commonTitle: "a join közös attribútuma",
    notUtf8: (as) => "Ez a bemenet nem UTF-8 szöveg: " + as + " kódolásúként látszik, és a bájtjai " +
      "szerint fut. Egy szerkesztés UTF-8 szöveggé teszi.",
    partial: (bytes, chars) => "A bemenet nagy (" + bytes.toLocaleString("hu") + " bájt): a mező az " +
      "első " + chars.toLocaleString("hu") + " karakterét mutatja, és nem szerkeszthető. Egészében fut.",
    badAddress: "A cím #in= része nem base64url: helyette a példa látszik.",
    fromAddress: "A bemenet az oldal címével érkezett.",
    fromExercise: "A bemenet egy feladat címével érkezett.",
    copied: "A bemenet címe a vágólapon: ",
    address: "A bemenet címe: ",
    tooLong: (n) => "(" + n + " karakter: a legtöbb böngészőnek túl hosszú)",
    onPage: "Az oldalon fut (nem indult munkaszál): az oldal megvárja a végét…",
    running: "Fut…",
    runningFor: (s) => "Fut… " + s + " mp",
    couldNotFinish: (m) => "A futás nem ért véget: " + m,
    ok: (ms, total) => "Kilépési kód 0: a futás véget ért; a konzolkimenete és a kimeneti fájlja lent látszik. " +
      ms + " ms volt (" + total + " ms az oldal részével).",
    exerciseReady: "A feladat bemenete fent látszik. Számolja ki kézzel a joinjai eredményét, írja be " +
      "Az Ön megoldása mezőbe, és ellenőrizze.",
    refused: (status, text) => "Elutasítva: kilépési kód " + status + ", kimeneti fájl nem készült. " + text,
    outOfMemory: "A futásnak elfogyott a memóriája: a bemenet túl nagy ennek a böngészőnek.",
    exitStatus: (s) => "  (kilépési kód " + s + ")",
    selectLine: (n) => "A bemenet " + nth(n) + " sorának kijelölése",
    lineMark: (n, kind) => nth(n) + " sor: " + (kind === "refusal" ? "elutasítás" : "figyelmeztetés"),
    finalTable: "a végeredmény",
    stepInfo: (names, rows, cols) => " " + names + ": " + rows + " sor, " + cols + " oszlop",
    stepColumns: (names, cols) => " " + names + ": " + cols + " oszlop",
    joinedOn: (list) => "; közös: " + list,
    noCommon: "; nincs közös attribútum",
    firstRows: (shown, all) => "Az első " + shown + " sor " + az(all) + " közül; a konzolkimenetben mind ott van.",
    rowNumber: "sor",
    whereFrom: (r) => "Honnan jött " + az(nth(r)) + " sor",
    relationStep: (j, name) => nth(j) + " reláció, " + name,
    joinStep: (k) => az(nth(k)) + " join eredménye",
    originHeading: (k, r) => Az(nth(k)) + " join eredményének " + nth(r) + " sora",
    cameFrom: "A betöltött relációk ezen soraiból állt össze:",
    sourceRow: (name, j, r, line) => name + " (" + nth(j) + " reláció), " + nth(r) + " sor, a bemenet " + nth(line) +
      " sora",
    throughResults: "a korábbi eredmények ezen sorain át:",
    resultRow: (k, r) => az(nth(k)) + " join eredményének " + nth(r) + " sora",
    joinedBy: (k) => Az(nth(k)) + " join ezeken egyeztette őket:",
    noCommonAttributes: "nincs közös attribútum (minden sorpár)",
    closeOrigin: "Bezárás",
    unmatchedHeading: "Pár nélküli sorok",
    everyRowMatched: "Mindkét oldal minden sora talált párt.",
    sideLeft: (k) => k === 1 ? "bal oldalon" : "bal oldalon (az eddigi eredményben)",
    sideRight: "jobb oldalon",
    noPartner: (side, all) => "A " + side + " " + all + " sor nem talált párt:",
    rowOf: (name, r) => name + " " + nth(r) + " sora",
    resultRowOf: (r) => "az eddigi eredmény " + nth(r) + " sora",
    lineList: (list) => "a bemenet " + list.join(", ") + ". sora",
    itsValues: (list) => "Értékei: " + list + ".",
    otherEmpty: "A másik oldalnak nincs sora.",
    nearest: (min, max, n, count) => "A másik oldalon legközelebb" +
      (count > 3 ? " (" + count + " sor, az első három)" : "") + ", " + n + " közös attribútumból " +
      agreeing(min, max, " vagy ", "–") + " egyezik:",
    partsAt: (what, parts) => what + ": " + parts.join(", továbbá "),
    partHere: (a, mine, theirs) => a + " itt " + huValue(mine) + ", ott " + huValue(theirs),
    twiceNote: (a) => Az(a) + " attribútum az egyik oldalon kétszer áll, mert a fejlécek attribútumai nem " +
      "név szerint növekvő sorrendben vannak: egy attribútum, egyszer számít.",
    bothEmpty: "Mindkét oldal üres.",
    integerMiss: " — egész számként egyenlők, bájtonként nem; a natjoin bájtonként hasonlít",
    caseMiss: " — csak a kis- és nagybetűkben térnek el",
    clash: (name, l, r) => Az(name) + " attribútum bal oldalon " + l + ", jobb oldalon " + r +
      " típusú: egy név két típussal két attribútum, a join nem hasonlítja össze őket.",
    refusedJoin: "A következő joint elutasította a program (lásd fent az elutasítást): nincs eredménye.",
    answerHeading: "Az Ön megoldása",
    answerLabel: "Az Ön eredménye, ahogy a natjoin az eredményblokkját írja",
    answerHint: "Számolja ki kézzel a joint, és írja ide az eredményét úgy, ahogy a natjoin az " +
      "eredményblokkját írja: az első sorba result(attribútum típus, ...) (el is hagyhatja: ekkor az " +
      "oszlopok az eredményéi, annak sorrendjében), aztán soronként egy sort, az értékeket vesszővel " +
      "elválasztva. Az Ellenőrzés a fenti bemenet eredményével veti össze.",
    check: "Ellenőrzés",
    checking: "Ellenőrzés…",
    answerEmpty: "Előbb írja a mezőbe a megoldását.",
    answerNoResult: "A fenti bemenetnek nincs eredménye, amivel össze lehetne vetni: a futását elutasította a program.",
    answerRight: "Helyes: a megoldása soronként megegyezik az eredménnyel.",
    answerWrong: (n) => "Még nem jó: " + n + " dologban tér el az eredménytől.",
    answerWrongOnly: "Még nem jó: a megoldása nem egyezik az eredménnyel.",
    answerUnreadable: (line, why) => "A megoldás " + nth(line) + " sora nem olvasható: " + why,
    anotherHeader: "egy második fejléc: a megoldás egy blokk, elöl a fejlécével.",
    answerRefused: (why) => "a natjoin egy bemenetben elutasítaná: " + why,
    whiteSpace: (v) => Az(v) + " érték szóközt tartalmaz, a natjoin értékei sosem (két értéket vessző választ el).",
    valueCount: (n, want, row, headed) => Az(row) + " sorban " + n + " érték van, " +
      (headed ? "a fejlécben " + want + " attribútum." : "az előtte álló sorokban " + want + "."),
    otherOrder: (list) => "A megoldás oszlopai más sorrendben állnak, mint az eredményéi: " + list + ".",
    otherType: (name, types) => "A bemenetben " + az(name) + " típusa " + types + ": ugyanaz a név más " +
      "típussal másik attribútum.",
    madeOf: (list) => "Ezekből áll össze: " + list + ".",
    nowhere: (a, v) => Az(a) + " " + huValue(v) + " értéke egyik bemeneti sorban sincs meg.",
    nearestRows: (list) => "A hozzá legközelebbi bemeneti sorok: " + list + ".",
    droppedAt: (k, parts) => Az(nth(k)) + " join kiejti őket: " + parts + ".",
    differsFrom: (parts) => "Ezekből az Önétől eltérő eredménysor lesz: " + parts + ".",
    droppedOn: (k, attributes) => Az(nth(k)) + " join kiejti őket, mert ezekben eltérnek: " + attributes + ".",
    differsIn: (attributes) => "Ezekből az Önétől ezekben eltérő eredménysor lesz: " + attributes + ".",
    partNamed: (a, mine) => a + (mine === null ? "" : " (az Önében " + huValue(mine) + ")"),
    misconception: (key, did, probable) => (probable ? "Valószínű tévhit (" + key + "): ilyen megoldást írhat, aki "
      : "Tévhit (" + key + "): ilyen megoldást ír, aki ") + did + ".",
    moreRows: (kind, n) => "És még " + n + { missing: " hiányzó sor.", extra: " sor, amely nincs az eredményben.",
      count: " más darabszámú sor." }[kind],
    kindsCounts: (missing, extra, count) => "Hiányzó sor: " + missing + "; fölösleges sor: " + extra +
      "; más darabszámú sor: " + count + ".",
    partOf: (a, mine, theirs) => a + ": bal oldalon " + huValue(mine) + ", jobb oldalon " + huValue(theirs),
    partYours: (a, mine, theirs) => a + ": az Önében " + huValue(mine) + ", a bemenetben " + huValue(theirs),
    inputRow: (name, j, r, line) => name + " " + nth(r) + " sora (" + nth(j) + " reláció, a bemenet " + nth(line) +
      " sora)",
    chainHeading: "A lánc",
    rowCount: (n) => n + " sor",
    crossShort: "nincs közös attribútum",
    refusedShort: "elutasítva",
    chainRelation: (j, name, rows) => nth(j) + " reláció, " + name + (rows === null ? "" : ": " + rows + " sor") + ".",
    chainJoin: (k, common, rows) => nth(k) + " join" + (common.length ? ", közös: " + common.join(", ")
      : ", közös attribútum nélkül: Descartes-szorzat") + (rows === null ? "" : ": " + rows + " sor") + ".",
    chainRefused: (k) => Az(nth(k)) + " joint elutasította a program.",
    shareExercise: "Megosztás feladatként",
    makerHeading: "Feladat készítése ebből a bemenetből",
    makerHint: "Egy feladat a tanulónak ezt a bemenetet mutatja, csak olvasásra, és egy megoldásmezőt; a " +
      "joinok eredményét elrejti, amíg a megoldás helyes nem lesz. Megoszthatja hivatkozásként, amely csak " +
      "ott nyílik meg, ahol ez az oldal webcímen érhető el (egy fájlból megnyitott oldal hivatkozása csak " +
      "ezen a gépen nyílik meg), vagy mentheti fájlként, amely bármely gépen dupla kattintással, internet " +
      "nélkül is megnyílik: küldje el levélben, vagy tegye fel a kurzus oldalára.",
    exerciseNameLabel: "A feladat neve",
    hintsLabel: "Amit egy hibás megoldásról elárul",
    hintsVerdict: "csak az ítéletet",
    hintsKinds: "az ítéletet és hogy hány sor tér el",
    hintsRows: "miben tér el, de a bemenet értékei nélkül",
    hintsAll: "mindent",
    shareWarnings: "A bemenet figyelmeztetései is látszanak (ha elárulja, miben tér el, vagy mindent)",
    shareSolution: "A „Megoldás megtekintése” is választható",
    saveExercise: "A feladat mentése fájlként",
    exerciseSaved: (name) => "A feladat mentve " + name + " néven (a letöltések közé): bármely gépen " +
      "dupla kattintással, internet nélkül is megnyílik.",
    answerLeftOut: "A megoldásmezőben az eredmény sorai állnak, ezért kimaradnak a feladatból, különben " +
      "elárulnák a megoldást.",
    fileAddress: "Ez az oldal fájlból van megnyitva, ezért a hivatkozás csak ezen a gépen nyílik meg. Egy " +
      "feladatot mentsen fájlként; vagy tegye a natjoin.html-t egy webcímre, és onnan ossza meg.",
    exerciseNote: "Feladat: a joinok eredménye rejtve marad, amíg a lenti megoldása helyes nem lesz.",
    hintsNote: {
      verdict: "Egy hibás megoldásról csak annyit mond, hogy hibás.",
      kinds: "Egy hibás megoldásról elmondja, hány sor hiányzik, fölösleges vagy más darabszámú, és mely " +
        "oszlopok térnek el.",
      rows: "Egy hibás megoldásról elmondja, miben tér el, de a bemenetnek egyetlen olyan értékét sem, amely " +
        "a megoldásában nincs meg.",
      all: "Egy hibás megoldásról elmond mindent, amiben eltér.",
    },
    showSolution: "A megoldás megtekintése",
    leaveExercise: "Kilépés a feladatból",
    handInHeading: "Beadás",
    handInHint: "Írja be a nevét, és mentse a megoldását: a feladatról és Önről elnevezett szövegfájl lesz " +
      "belőle a letöltések között, amelyet úgy adhat be, ahogy a tanára kéri.",
    learnerLabel: "Az Ön neve",
    saveAnswer: "A megoldásom mentése",
    nameFirst: "Előbb írja be a nevét.",
    answerSaved: (name) => "A megoldása mentve: " + name + ".",
    hiddenText: "(A joinok eredménye ebben a feladatban rejtve van.)",
    downloadCsv: "Az eredmény letöltése CSV-ként",
    sqlHeading: "SQL-ben",
    sqlHint: "Ugyanez a join SQL szkriptként, ahogy a natjoin --sql írja: relációnként egy tábla, és " +
      "egy SELECT, amely az eredmény sorait a natjoin sorrendjében adja. Változtatás nélkül fut az " +
      "sqlite3-ban, a psql-ben (PostgreSQL 13-tól) és a DuckDB-ben, például: natjoin --sql be.txt | sqlite3",
    downloadSql: "Az SQL szkript letöltése",
    sqlScript: "A szkript",
    sqlWriting: "A szkript készül…",
    sqlSame: "Itt a NATURAL JOIN ugyanezt adja: a SELECT előtti megjegyzés mutatja a lekérdezést.",
    sqlDiffers: "A NATURAL JOIN csak a nevek szerint kapcsol össze; itt mást adna, mint a natjoin:",
    sqlRefused: (text) => "A natjoin --sql elutasítja ezt a bemenetet: " + text,
    sqlNoRun: "A program elutasította a bemenetet, ezért nincs szkript.",
  },
};
