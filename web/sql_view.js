// The SQL section: the input's script as natjoin --sql writes it (its
// comments in the page's language, asked again when it changes), asked of
// the runner once the section comes near the screen, with its download and
// where NATURAL JOIN would part from natjoin's join, in the page's words;
// and the result as CSV (natjoin --csv), asked when its download is clicked.
// The body's `sql` data attribute says where the section is: writing, shown,
// refused (the script is refused) or none (the run was refused).
import { kindShape, sayKind, sqlDifferences } from "./facts.js";
import * as later from "./later.js";
import protocol from "./protocol.json" with { type: "json" };
import * as runnerClient from "./runner_client.js";
import * as status from "./status.js";
import * as texts from "./texts.js";

const $ = (id) => document.getElementById(id);
const SQL_NAME = "result.sql";
const CSV_NAME = "result.csv";
let current = null; // the input shown: {bytes, name, status, decoder, record, lang}
let token = 0; // a new input's script makes an older answer stale

export function clear() {
  ++token;
  current = null;
  $("sql").replaceChildren();
  $("sql-compare").textContent = "";
  $("sql-differences").replaceChildren();
  $("download-sql").disabled = true;
  delete document.body.dataset.sql;
}

// What the section says: the comparison, or the refusal, or that there is
// nothing; again when the language changes.
export function say() {
  if (!current) return;
  const words = status.words();
  if (current.record && current.record.status === 0 && current.lang !== words.lang) {
    current.record = null;
    write(token);
  }
  const { record, decoder } = current;
  const utf8 = new TextDecoder();
  let state;
  let items = [];
  if (current.status !== 0) {
    state = "none";
    $("sql-compare").textContent = words.sqlNoRun;
  } else if (!record) {
    state = "writing";
    $("sql-compare").textContent = words.sqlWriting;
  } else if (record.status !== 0) {
    state = "refused";
    $("sql-compare").textContent = words.sqlRefused(decoder.decode(record.refusal));
  } else {
    state = "shown";
    $("sql-compare").textContent = record.differences.length ? words.sqlDiffers : words.sqlSame;
    items = record.differences.map((d) => {
      const li = document.createElement("li");
      li.dataset.kind = String(d.kind);
      // What the words say it of: the attribute that stands twice, or the two attributes with their relations.
      const a = utf8.decode(d.a);
      const subject = kindShape(sqlDifferences, d.kind) === "one attribute" ? a
        : words.attributePair(a, utf8.decode(d.relationA), utf8.decode(d.b), utf8.decode(d.relationB));
      li.textContent = subject + " " + sayKind(sqlDifferences, d.kind, words.lang);
      return li;
    });
  }
  $("sql-differences").replaceChildren(...items);
  document.body.dataset.sql = state;
}

// The script of the input `bytes`, named `name`, whose run shown ended
// with `runStatus`: written when the section comes near the screen.
export function show(bytes, name, runStatus, decoder) {
  clear();
  const mine = token;
  current = { bytes, name, status: runStatus, decoder, record: null };
  say();
  if (runStatus !== 0) return;
  later.whenNear($("sql-section"), null, () => write(mine));
}

// Asks for the script in the page's language, and shows it.
async function write(mine) {
  const lang = status.words().lang;
  const record = await runnerClient.exported(current.bytes, current.name, true, lang === "en");
  if (mine !== token) return;
  current.record = record;
  current.lang = lang;
  if (record.status === 0) {
    texts.showText($("sql"), record.text, new TextDecoder());
    $("download-sql").disabled = false;
  }
  say();
}

export function downloadSql() {
  if (current && current.record && current.record.status === 0)
    texts.download(current.record.text, SQL_NAME);
}

export async function downloadCsv() {
  if (!current || current.status !== 0) return;
  const record = await runnerClient.exported(current.bytes, current.name, false);
  if (record.status === 0) texts.download(record.text, CSV_NAME);
}
