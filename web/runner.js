// The runner: natjoin's core, compiled to WebAssembly, run on an input's
// bytes. The page makes a Web Worker of this script (after emscripten's
// module script, NatjoinModul, in the same text); where no worker can start,
// the page loads it as a script of its own and runs it there.
//
// An export gives natjoin --sql's script or --csv's table in a record.
// A run gives the exit status, the run's time in milliseconds, the console
// report and the output file (bytes), and the run's record (record.js reads
// it), each a buffer of its own, which is handed over to the page, not
// copied.
"use strict";

async function natjoinRunner(wasmBytes) {
  const mod = await NatjoinModul({ wasmBinary: wasmBytes });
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
      return { status, ms, console: part(0), output: part(1), record: part(2).buffer };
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
      return part(4).buffer;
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
      const text = new TextDecoder().decode(part(3));
      return text === "" ? [] : text.slice(0, -1).split("\n");
    },
  };
}

if (typeof WorkerGlobalScope !== "undefined" && self instanceof WorkerGlobalScope) {
  let runner = null;
  self.onmessage = async (event) => {
    const m = event.data;
    try {
      if (m.type === "init") {
        runner = await natjoinRunner(m.wasm);
        self.postMessage({ type: "ready" });
      } else if (m.type === "warm") {
        // Runs that only let the browser compile the core's hot code well.
        for (let i = 0; i < m.runs; ++i) for (const bytes of m.inputs) runner.run(bytes, "warmup.txt", "warmup.out");
        runner.touch(m.memory);
      } else if (m.type === "wholes") {
        self.postMessage({ type: "wholes", id: m.id, wholes: runner.wholes(m.values) });
      } else if (m.type === "export") {
        const record = runner.exported(m.bytes, m.inName, m.sql);
        self.postMessage({ type: "exported", id: m.id, record }, [record]);
      } else if (m.type === "run") {
        const result = runner.run(m.bytes, m.inName, m.outName);
        // Each part is a buffer of its own: handed over, not copied.
        self.postMessage({ type: "result", id: m.id, result },
                         [result.console.buffer, result.output.buffer, result.record]);
      }
    } catch (e) {
      self.postMessage({ type: "failed", id: m.id, message: String(e && e.message ? e.message : e) });
    }
  };
}
