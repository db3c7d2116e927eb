// The runner: natjoin's core, compiled to WebAssembly, run on an input's
// bytes, answering the page's messages (protocol.json's message types). It
// is the worker's entry: build_page.js bundles it with emscripten's module
// script (imported as "natjoin-core") into one classic script, which the
// page starts as a Web Worker or, where no worker can start, runs on the
// page itself with a stand-in for the worker's `self` (runner_client.js).
//
// An export gives natjoin --sql's script or --csv's table in a record, and
// a question of the latest run's tables (where a row came from, a join's
// rows without a partner and why, a learner's answer judged) its answer in
// a record.
// A run gives the exit status, the run's time in milliseconds, the console
// report and the output file (bytes), and the run's record (record.js reads
// it), each a buffer of its own, which is handed over to the page, not
// copied.
import makeCore from "natjoin-core";
import protocol from "./protocol.json" with { type: "json" };
import { readRecord } from "./record.js";

async function makeRunner(wasmBytes) {
  // The core's bytes are at hand: its module script need not look for its
  // file, so it is given a name that no one fetches.
  const mod = await makeCore({ wasmBinary: wasmBytes, locateFile: (name) => name });
  const encoder = new TextEncoder();

  function inMemory(bytes, nulTerminated) {
    const ptr = mod._malloc(bytes.length + 1);
    mod.HEAPU8.set(bytes, ptr);
    if (nulTerminated) mod.HEAPU8[ptr + bytes.length] = 0;
    return ptr;
  }

  function part(which) {
    const ptr = mod._natjoin_resz(which);
    return mod.HEAPU8.slice(ptr, ptr + mod._natjoin_resz_hossz(which));
  }

  return {
    run(bytes, inName, outName) {
      const input = inMemory(bytes, false);
      const inNamePtr = inMemory(encoder.encode(inName), true);
      const outNamePtr = inMemory(encoder.encode(outName), true);
      const started = performance.now();
      let status;
      try {
        status = mod._natjoin_futtat(input, bytes.length, inNamePtr, outNamePtr);
      } finally {
        mod._free(input);
        mod._free(inNamePtr);
        mod._free(outNamePtr);
      }
      const ms = performance.now() - started;
      return {
        status,
        ms,
        console: part(protocol.part.console),
        output: part(protocol.part.output),
        record: part(protocol.part.record).buffer,
      };
    },

    // Makes the core's memory `bytes` large and writes all of it once, so
    // that a large run finds its memory ready, not pages the system has yet
    // to give (the runs before keep what they used; this is for a larger one).
    touch(bytes) {
      const ptr = mod._malloc(bytes);
      if (ptr) {
        mod.HEAPU8.fill(0, ptr, ptr + bytes);
        mod._free(ptr);
      }
    },

    // The SQL script (`sql`) or the CSV of the input, as natjoin --sql or
    // --csv writes it (the script's comments in English with `english`), in
    // a record of its own (natjoin_web.cc's natjoin_kivonat): a buffer that
    // record.js reads.
    exported(bytes, inName, sql, english, kept) {
      const input = inMemory(bytes, false);
      const inNamePtr = inMemory(encoder.encode(inName), true);
      try {
        mod._natjoin_kivonat(input, bytes.length, inNamePtr, sql ? 1 : 0, english ? 1 : 0, kept ? 1 : 0);
      } finally {
        mod._free(input);
        mod._free(inNamePtr);
      }
      return part(protocol.part.exported).buffer;
    },

    // Asks the latest run's tables (natjoin_web.cc's natjoin_eredet,
    // natjoin_join, natjoin_par_nelkul, natjoin_ellenoriz): `question` is the
    // entry point's name and `args` its numbers, or for natjoin_ellenoriz
    // the answer's bytes and the hint level. The answer is a record, a
    // buffer that record.js reads.
    ask(question, args) {
      if (question !== "ellenoriz") {
        mod["_natjoin_" + question](...args);
        return part(protocol.part.query).buffer;
      }
      const [bytes, level] = args;
      const ptr = inMemory(bytes, false);
      try {
        mod._natjoin_ellenoriz(ptr, bytes.length, level);
      } finally {
        mod._free(ptr);
      }
      return part(protocol.part.query).buffer;
    },
  };
}

let runner = null;
// The latest run of the page's (not a warm-up's): its bytes and names, to
// run again when the page asks of its tables and they are gone (an export
// or a warm-up run loaded another text since).
let latest = null;
// The run whose tables the core holds: `latest`, or null after a warm-up
// or an export, whose tables are another text's or none.
let tablesOf = null;

// Whether two inputs are the same bytes.
function sameBytes(a, b) {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
  return true;
}

// The question of message `m`: the entry point and its arguments.
const questions = {
  [protocol.message.origin]: (m) => ["eredet", [m.join, m.row]],
  [protocol.message.join]: (m) => ["join", [m.join]],
  [protocol.message.unmatched]: (m) => ["par_nelkul", [m.join, m.side, m.from, m.count]],
  [protocol.message.check]: (m) => ["ellenoriz", [m.answer, m.level]],
};

// The answer to question `m` of the latest run's tables, asked after
// running that input again when its tables are gone: when another text was
// loaded since, or when the core answers that it has no tables (`tables`
// 0). The page never sees the difference.
function answer(m) {
  const [question, args] = questions[m.type](m);
  const runAgain = () => {
    runner.run(latest.bytes, latest.inName, latest.outName);
    tablesOf = latest;
  };
  let ranAgain = false;
  if (latest && tablesOf !== latest) {
    runAgain();
    ranAgain = true;
  }
  let record = runner.ask(question, args);
  if (readRecord(record).tables === 0 && latest && !ranAgain) {
    runAgain();
    record = runner.ask(question, args);
  }
  return record;
}

self.onmessage = async (event) => {
  const m = event.data;
  try {
    if (m.type === protocol.message.init) {
      runner = await makeRunner(m.wasm);
      self.postMessage({ type: protocol.message.ready });
    } else if (m.type === protocol.message.warm) {
      // Runs that only let the browser compile the core's hot code well.
      for (let i = 0; i < m.runs; ++i) for (const bytes of m.inputs) runner.run(bytes, "warmup.txt", "warmup.out");
      tablesOf = null;
      runner.touch(m.memory);
    } else if (questions[m.type]) {
      const record = answer(m);
      self.postMessage({ type: protocol.message.answered, id: m.id, record }, [record]);
    } else if (m.type === protocol.message.export) {
      // The run whose tables the core holds gives its export as they are,
      // and keeps them for the questions after it; another input is run.
      const kept = tablesOf !== null && tablesOf === latest && m.inName === latest.inName && sameBytes(m.bytes, latest.bytes);
      const record = runner.exported(m.bytes, m.inName, m.sql, m.english, kept);
      if (!kept) tablesOf = null;
      self.postMessage({ type: protocol.message.exported, id: m.id, record }, [record]);
    } else if (m.type === protocol.message.run) {
      latest = { bytes: m.bytes, inName: m.inName, outName: m.outName };
      tablesOf = latest;
      const result = runner.run(m.bytes, m.inName, m.outName);
      // Each part is a buffer of its own: handed over, not copied.
      self.postMessage({ type: protocol.message.result, id: m.id, result },
                       [result.console.buffer, result.output.buffer, result.record]);
    }
  } catch (e) {
    self.postMessage({ type: protocol.message.failed, id: m.id, message: String(e && e.message ? e.message : e) });
  }
};
