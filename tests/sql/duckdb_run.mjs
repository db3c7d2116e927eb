#!/usr/bin/env node
// Runs natjoin's SQL scripts in DuckDB for tests/sql_test.py.
//
//   node tests/sql/duckdb_run.mjs SCRIPT...
//   echo '["a.sql", "b.sql"]' | node tests/sql/duckdb_run.mjs
//
// Each script runs statement by statement in an in-memory database of its
// own (an instance of DuckDB), so no script sees another's tables. For each
// script one line of JSON goes to standard output, in the order of the
// scripts:
//   {"names": [...], "rows": [[...], ...]}   its last SELECT's result
//   {"error": "..."}                          the script failed
// A text value is a JSON string (DuckDB's VARCHAR is UTF-8; its bytes come
// through as they are, a leading U+FEFF too), NULL is null, and a value of any other type is
// {"type": "INTEGER", "text": "1"}, so that the test can name it.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { DuckDBInstance, StatementType } from '@duckdb/node-api';

// The driver decodes a VARCHAR with a TextDecoder that drops a leading
// U+FEFF, so a value that starts with one would come through without it.
// Its decoder is swapped for one that keeps every byte's character (and
// throws on bytes that are not UTF-8, which DuckDB's VARCHAR never holds).
const accessors = createRequire(import.meta.url)('@duckdb/node-api/lib/vectors/dataAccessors.js');
if (!(accessors.textDecoder instanceof TextDecoder)) {
  throw new Error('the driver no longer decodes text where this runner expects: read its values another way');
}
accessors.textDecoder = new TextDecoder('utf-8', { ignoreBOM: true, fatal: true });

function scriptPaths() {
  const args = process.argv.slice(2);
  if (args.length > 0) return args;
  const list = JSON.parse(readFileSync(0, 'utf8'));
  if (!Array.isArray(list) || !list.every((p) => typeof p === 'string')) {
    throw new Error('standard input: a JSON list of script paths was expected');
  }
  return list;
}

function cell(value, type) {
  if (value === null || typeof value === 'string') return value;
  return { type: String(type), text: String(value) };
}

// Each script in an in-memory database of its own (an instance of DuckDB):
// the script's RESET search_path at its end would undo a USE of another
// database in a shared instance.
async function runOne(sql) {
  const instance = await DuckDBInstance.create(':memory:', { threads: '1' });
  const connection = await instance.connect();
  try {
    // Statement by statement: the last SELECT is the script's result (a
    // RESET may follow it).
    const statements = await connection.extractStatements(sql);
    let reader = null;
    for (let i = 0; i < statements.count; i++) {
      const prepared = await statements.prepare(i);
      const got = await prepared.runAndReadAll();
      if (prepared.statementType === StatementType.SELECT) reader = got;
    }
    if (reader === null) throw new Error('no statement of the script gives a result');
    const types = reader.columnTypes();
    return {
      names: reader.columnNames(),
      rows: reader.getRows().map((row) => row.map((v, k) => cell(v, types[k]))),
    };
  } catch (e) {
    return { error: String(e && e.message ? e.message : e) };
  } finally {
    connection.closeSync();
    instance.closeSync();
  }
}

async function main() {
  const paths = scriptPaths();
  const out = [];
  for (let n = 0; n < paths.length; n++) {
    let result;
    try {
      result = await runOne(readFileSync(paths[n], 'utf8'));
    } catch (e) {
      result = { error: `${paths[n]}: ${e && e.message ? e.message : e}` };
    }
    out.push(JSON.stringify(result) + '\n');
  }
  process.stdout.write(out.join(''));
}

main().catch((e) => {
  process.stderr.write(`duckdb_run: ${e && e.stack ? e.stack : e}\n`);
  process.exitCode = 1;
});
