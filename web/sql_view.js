// The SQL section: the input's script as natjoin --sql writes it, asked of
// the runner once the section comes near the screen, with its download and
// where NATURAL JOIN would part from natjoin's join, in the page's words;
// and the result as CSV (natjoin --csv), asked when its download is clicked.
// The body's `sql` data attribute says where the section is: writing, shown,
// refused (the script is refused) or none (the run was refused).
"use strict";
const natjoinSqlView = (() => {
  const $ = (id) => document.getElementById(id);
  const SQL_NAME = "result.sql";
  const CSV_NAME = "result.csv";
  let current = null; // the input shown: {bytes, name, status, decoder, record}
  let token = 0; // a new input's script makes an older answer stale

  function clear() {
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
  function say() {
    if (!current) return;
    const words = natjoinStatus.words();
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
        li.textContent = words.sqlDifference[d.kind](utf8.decode(d.a), utf8.decode(d.relationA),
                                                     utf8.decode(d.b), utf8.decode(d.relationB));
        return li;
      });
    }
    $("sql-differences").replaceChildren(...items);
    document.body.dataset.sql = state;
  }

  // The script of the input `bytes`, named `name`, whose run shown ended
  // with `status`: written when the section comes near the screen.
  function show(bytes, name, status, decoder) {
    clear();
    const mine = token;
    current = { bytes, name, status, decoder, record: null };
    say();
    if (status !== 0) return;
    natjoinLater.whenNear($("sql-section"), null, async () => {
      const record = await natjoinRunnerClient.exported(bytes, name, true);
      if (mine !== token) return;
      current.record = record;
      if (record.status === 0) {
        natjoinTexts.showText($("sql"), record.text, new TextDecoder());
        $("download-sql").disabled = false;
      }
      say();
    });
  }

  function downloadSql() {
    if (current && current.record && current.record.status === 0)
      natjoinTexts.download(current.record.text, SQL_NAME);
  }

  async function downloadCsv() {
    if (!current || current.status !== 0) return;
    const record = await natjoinRunnerClient.exported(current.bytes, current.name, false);
    if (record.status === 0) natjoinTexts.download(record.text, CSV_NAME);
  }

  return { clear, show, say, downloadSql, downloadCsv };
})();
