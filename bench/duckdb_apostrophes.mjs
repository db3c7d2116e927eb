#!/usr/bin/env node
// How long DuckDB takes to run natjoin's SQL script of one long value made
// of apostrophes, the shape where a statement's literal costs the most: each
// apostrophe is written twice, and a value longer than a statement goes in
// as an INSERT and UPDATEs that append a piece each.
//
//   node bench/duckdb_apostrophes.mjs [--natjoin build/natjoin] [--apostrophes N]...
//
// For each N (default 1000000 and 4000000) it writes the input
//   JOIN(a) / a(k int, v char(9)) / 1,<N apostrophes>
// runs `natjoin --sql` on it, and runs the script in a fresh in-memory DuckDB
// (tests/sql's @duckdb/node-api, `npm ci` there first), a statement at a
// time. It prints N, the script's bytes and statements, its largest
// statement, the seconds of the slowest statement (prepared and run) and of
// the whole script,
// and checks that the value comes back whole. Figures only; bench/README.md
// keeps them.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const { DuckDBInstance, StatementType } = createRequire(path.join(root, 'tests', 'sql', 'package.json'))(
  '@duckdb/node-api');

const args = process.argv.slice(2);
let natjoin = path.join(root, 'build', 'natjoin');
const counts = [];
for (let i = 0; i < args.length; i += 2) {
  if (args[i] === '--natjoin') natjoin = path.resolve(args[i + 1]);
  else if (args[i] === '--apostrophes') counts.push(Number(args[i + 1]));
  else throw new Error(`usage: duckdb_apostrophes.mjs [--natjoin PATH] [--apostrophes N]...`);
}
if (counts.length === 0) counts.push(1000000, 4000000);

const dir = mkdtempSync(path.join(tmpdir(), 'natjoin-duckdb-'));
try {
  console.log('| apostrophes | script bytes | statements | largest statement | slowest statement, s | script, s |');
  console.log('| --- | --- | --- | --- | --- | --- |');
  for (const n of counts) {
    const input = path.join(dir, 'in.txt');
    writeFileSync(input, 'JOIN(a)\na(k int, v char(9))\n1,' + "'".repeat(n) + '\n');
    const p = spawnSync(natjoin, ['--sql', input], { maxBuffer: 1 << 30 });
    if (p.status !== 0) throw new Error(`natjoin --sql: status ${p.status}: ${p.stderr}`);
    const script = p.stdout.toString('utf8');
    const instance = await DuckDBInstance.create(':memory:', { threads: '1' });
    const connection = await instance.connect();
    const statements = await connection.extractStatements(script);
    let slowest = 0;
    let largest = 0;
    let value = null;
    const began = process.hrtime.bigint();
    for (let i = 0; i < statements.count; i++) {
      const t = process.hrtime.bigint();
      const prepared = await statements.prepare(i);
      const got = await prepared.runAndReadAll();
      slowest = Math.max(slowest, Number(process.hrtime.bigint() - t) / 1e9);
      if (prepared.statementType === StatementType.SELECT) value = got.getRows()[0]?.[1];
    }
    const whole = Number(process.hrtime.bigint() - began) / 1e9;
    for (const s of script.split(/;\n/)) largest = Math.max(largest, Buffer.byteLength(s) + 2);
    connection.closeSync();
    instance.closeSync();
    if (value !== "'".repeat(n)) throw new Error(`the value came back as ${value === null ? 'nothing' : value.length + ' characters'}`);
    console.log(`| ${n} | ${p.stdout.length} | ${statements.count} | ${largest} | ${slowest.toFixed(2)} | ${whole.toFixed(2)} |`);
  }
} finally {
  rmSync(dir, { recursive: true, force: true });
}
