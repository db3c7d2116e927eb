// The runner: natjoin's core, compiled to WebAssembly, run on an input's
// bytes, answering the page's messages (protocol.json's message types). It
// is the worker's entry: build_page.js bundles it with emscripten's module
// script (imported as "natjoin-core") into one classic script, which the
// page starts as a Web Worker or, where no worker can start, runs on the
// page itself with a stand-in for the worker's `self` (runner_client.js).
//
// An export gives natjoin --sql's script or --csv's table in a record.
// A run gives the exit status, the run's time in milliseconds, the console
// report and the output file (bytes), and the run's record (record.js reads
// it), each a buffer of its own, which is handed over to the page, not
// copied.
import makeCore from "natjoin-core";
import protocol from "./protocol.json" with { type: "json" };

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
    // --csv writes it, in a record of its own (natjoin_web.cc's
    // natjoin_kivonat): a buffer that record.js reads.
    exported(bytes, inName, sql) {
      const input = inMemory(bytes, false);
      const inNamePtr = inMemory(encoder.encode(inName), true);
      try {
        mod._natjoin_kivonat(input, bytes.length, inNamePtr, sql ? 1 : 0);
      } finally {
        mod._free(input);
        mod._free(inNamePtr);
      }
      return part(protocol.part.exported).buffer;
    },

    // The answer `answerBytes` to the result block `resultBytes` (a run's
    // output file from just after the input's copy), each read by natjoin's
    // reader: a record (natjoin_web.cc's natjoin_valasz) of `result` and
    // `answer`, a buffer that record.js reads.
    readAnswer(answerBytes, resultBytes) {
      const a = inMemory(answerBytes, false);
      const r = inMemory(resultBytes, false);
      try {
        mod._natjoin_valasz(a, answerBytes.length, r, resultBytes.length);
      } finally {
        mod._free(a);
        mod._free(r);
      }
      return part(protocol.part.answer).buffer;
    },

    // Each of `values` (texts) as natjoin's integer check reads it: its
    // canonical whole number, or "" when it is none.
    wholes(values) {
      const bytes = encoder.encode(values.map((v) => v + "\n").join(""));
      const ptr = inMemory(bytes, false);
      try {
        mod._natjoin_egeszek(ptr, bytes.length);
      } finally {
        mod._free(ptr);
      }
      const text = new TextDecoder().decode(part(protocol.part.wholes));
      return text === "" ? [] : text.slice(0, -1).split("\n");
    },
  };
}

let runner = null;
self.onmessage = async (event) => {
  const m = event.data;
  try {
    if (m.type === protocol.message.init) {
      runner = await makeRunner(m.wasm);
      self.postMessage({ type: protocol.message.ready });
    } else if (m.type === protocol.message.warm) {
      // Runs that only let the browser compile the core's hot code well.
      for (let i = 0; i < m.runs; ++i) for (const bytes of m.inputs) runner.run(bytes, "warmup.txt", "warmup.out");
      runner.touch(m.memory);
    } else if (m.type === protocol.message.wholes) {
      self.postMessage({ type: protocol.message.wholes, id: m.id, wholes: runner.wholes(m.values) });
    } else if (m.type === protocol.message.readAnswer) {
      const record = runner.readAnswer(m.answer, m.result);
      self.postMessage({ type: protocol.message.answerRead, id: m.id, record }, [record]);
    } else if (m.type === protocol.message.export) {
      const record = runner.exported(m.bytes, m.inName, m.sql);
      self.postMessage({ type: protocol.message.exported, id: m.id, record }, [record]);
    } else if (m.type === protocol.message.run) {
      const result = runner.run(m.bytes, m.inName, m.outName);
      // Each part is a buffer of its own: handed over, not copied.
      self.postMessage({ type: protocol.message.result, id: m.id, result },
                       [result.console.buffer, result.output.buffer, result.record]);
    }
  } catch (e) {
    self.postMessage({ type: protocol.message.failed, id: m.id, message: String(e && e.message ? e.message : e) });
  }
};
