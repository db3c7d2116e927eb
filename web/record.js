// The run's record, as natjoin's core lays it out (web/core/oldal_*.cc, the only
// places that do): read field by field by the names the core gives them, so
// that the page knows no layout of its own. Texts are bytes, as the run wrote
// them, and numbers are Uint32Arrays; both are views of the record's buffer.
//
// A result, as the page takes it: `status` (the exit status, -1 when memory
// ran out), `ms` (the run's time), `console` and `output` (the report's and
// the output file's bytes), and the record's fields: `messages` (each
// warning and the refusal: `refusal` 1 or 0, `file` and `line`, `text`, the
// console's line, and what it says, `kind` and `values`, which messages.js
// words), `refusedJoin`
// (the join refused, counted from 1, or 0), `reportJoinsAt` (where the
// report's first join result begins) and `steps` (the tables the report
// shows, their first rows).
import protocol from "./protocol.json" with { type: "json" };

// Reads a record of natjoin_web.cc from `buffer`: an object of its fields.
export function readRecord(buffer) {
  const view = new DataView(buffer);
  const ascii = new TextDecoder("latin1");
  let at = 0;
  const number = () => {
    const n = view.getUint32(at, true);
    at += 4;
    return n;
  };
  const text = () => {
    const n = number();
    const t = new Uint8Array(buffer, at, n);
    at += (n + 3) & ~3;
    return t;
  };
  const numbers = () => {
    const n = number();
    const list = new Uint32Array(buffer, at, n);
    at += 4 * n;
    return list;
  };
  const records = () => Array.from({ length: number() }, record);
  const reader = {
    [protocol.fieldKind.number]: number,
    [protocol.fieldKind.text]: text,
    [protocol.fieldKind.numbers]: numbers,
    [protocol.fieldKind.records]: records,
  };
  const record = () => {
    const fields = {};
    for (let i = number(); i > 0; --i) {
      const name = ascii.decode(text());
      const kind = number();
      if (!reader[kind]) throw new Error("the run's record: field " + name + " is of no kind known: " + kind);
      fields[name] = reader[kind]();
    }
    return fields;
  };
  return buffer.byteLength === 0 ? { messages: [], refusedJoin: 0, steps: [] } : record();
}

// What the page takes of a result: the record read.
export function readResult(r) {
  return { status: r.status, ms: r.ms, console: r.console, output: r.output, ...readRecord(r.record) };
}
