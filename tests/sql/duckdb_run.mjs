#!/usr/bin/env node
// Runs natjoin's SQL scripts in DuckDB for tests/sql_test.py.
//
//   node tests/sql/duckdb_run.mjs SCRIPT...
//   echo '["a.sql", "b.sql"]' | node tests/sql/duckdb_run.mjs
//
// Each script runs whole, as one text, in a fresh in-memory database of its
// own: DuckDB starts once, and every script gets a connection of its own (its
// temporary tables go with it) and a new in-memory database
// attached and made the default, detached again after it, so no script sees
// another's tables. For each script one line of JSON goes to standard output,
// in the order of the scripts:
//   {"names": [...], "rows": [[...], ...]}   the last statement's result
//   {"error": "..."}                          the script failed
// A text value is a JSON string (DuckDB's VARCHAR is UTF-8, so its bytes come
// through as they are), NULL is null, and a value of any other type is
// {"type": "INTEGER", "text": "1"}, so that the test can name it.
import { readFileSync } from 'node:fs';
import { DuckDBInstance } from '@duckdb/node-api';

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

// A connection of its own for each script: its temporary tables go with it.
async function runOne(instance, n, sql) {
  const connection = await instance.connect();
  const name = `natjoin_script_${n}`;
  await connection.run(`ATTACH ':memory:' AS ${name}; USE ${name}`);
  try {
    const reader = await connection.runAndReadAll(sql);
    const types = reader.columnTypes();
    return {
      names: reader.columnNames(),
      rows: reader.getRows().map((row) => row.map((v, k) => cell(v, types[k]))),
    };
  } catch (e) {
    return { error: String(e && e.message ? e.message : e) };
  } finally {
    // A script that failed inside a transaction of its own leaves it open.
    await connection.run('ROLLBACK').catch(() => {});
    await connection.run(`USE memory; DETACH ${name}`);
    connection.closeSync();
  }
}

async function main() {
  const paths = scriptPaths();
  const instance = await DuckDBInstance.create(':memory:', { threads: '1' });
  const out = [];
  for (let n = 0; n < paths.length; n++) {
    let result;
    try {
      result = await runOne(instance, n, readFileSync(paths[n], 'utf8'));
    } catch (e) {
      result = { error: `${paths[n]}: ${e && e.message ? e.message : e}` };
    }
    out.push(JSON.stringify(result) + '\n');
  }
  instance.closeSync();
  process.stdout.write(out.join(''));
}

main().catch((e) => {
  process.stderr.write(`duckdb_run: ${e && e.stack ? e.stack : e}\n`);
  process.exitCode = 1;
});
