#!/usr/bin/env python3
"""natjoin's SQL script and CSV, checked in three real databases.

`natjoin --sql INPUT` writes the join as an SQL script whose last statement, a
SELECT, must give natjoin's result block: the same column names in the same
order (the names of the `result(...)` line), the same rows in the same order,
every value byte for byte. This suite runs each script, unchanged, in the
sqlite3 shell, in PostgreSQL (psql) and in DuckDB (Node.js, tests/sql), and
compares. Where the script's comment gives the same query written with NATURAL
JOIN (the line "-- Ugyanez NATURAL JOIN-nal:" and the query after it, each
line starting with "--   "), that query runs too, in place of the last
SELECT, and must give the same. Each script also runs twice in one session
into a database that already holds tables of its names with its rows twice
(its own temporary tables must hide them, and the second run must not add
to the first's), and twice into one whose tables of its names hold its rows
once, after which those tables must still hold them once; in PostgreSQL
these two run under `search_path = public, pg_temp` (temporary tables
after saved ones) and `standard_conforming_strings = off` (a backslash in a
literal starts an escape). `natjoin --csv INPUT` must write the same result as CSV
(RFC 4180: a header line, a line per row, CR LF line ends, a field quoted only
when it holds a quote, a comma, CR or LF), after a UTF-8 byte-order mark
exactly where the input is UTF-8.

The result's columns are named as natjoin names them, but where a database
cannot show that name: a column without a name is shown by the name the
script's comment gives it, and PostgreSQL cuts a name longer than 63 bytes
(the comment says so). The inputs hold names that a database reserves or
hides (PostgreSQL's system columns and catalog, SQLite's sqlite_ prefix,
DuckDB's rowid), SQL keywords, a name twice with two types, names equal but
for letter case, 63- and 64-byte names and attributes without a name.

The inputs are every fixture of data/e2e, data/warnings and data/sql that the
normal run accepts (a fixture whose script natjoin refuses is named), and a
few hundred random inputs: 1 to 4 relations, values that nearly match (1, 01,
+1; x, X; Anna, Annaa), repeated rows, empty values, short rows, a block
twice, joins without a common attribute, headers in no order, one name with
two types, quotes, backslashes, semicolons, "--" and non-ASCII letters.
NATJOIN_SQL_SEED repeats a run's inputs (each run prints its seed),
NATJOIN_SQL_COUNT sets how many. Three inputs at the capacities (the
largest result, the widest and the longest relation) run too. Long values
are shown with natjoin_kis_sql (NATJOIN_SQL_KIS), a build whose statements
are at most 4096 bytes and whose rows at most 20000 bytes of values: each
statement of its script within that, sqlite3's own limits lowered to match,
a value in pieces in the three databases, and a row over the limit refused.

A value may begin with a comma (the byte after a comma belongs to the next
value), so a line of the result block cannot always be split back into its
values: the CSV gives them, and the block's lines check them. A database's
row must be the block's line, its values joined by commas, and the CSV's
values.

PostgreSQL is a cluster of the suite's own in a temporary folder, reached only
through a socket there, made and started at the start and stopped and removed
at the end; as root it runs as user nobody. Each script runs between BEGIN and
ROLLBACK, so no script sees another's tables. In sqlite3 each script runs in a
shell of its own on an in-memory database; in DuckDB each in an in-memory
database of its own.

Run: NATJOIN=build/natjoin python3 tests/sql_test.py
A database missing fails the suite: `bash tests/deps.sh sql` installs them,
and `(cd tests/sql && npm ci)` brings DuckDB.
"""
import atexit
import concurrent.futures
import csv
import glob
import io
import json
import os
import pwd
import random
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time
import unittest

import natjoin_futas
from natjoin_futas import DATA, HANG_SECONDS, HERE, NATJOIN, log, read, write

SEED = int(os.environ.get("NATJOIN_SQL_SEED") or random.SystemRandom().randrange(1, 10**9))
COUNT = int(os.environ.get("NATJOIN_SQL_COUNT") or 300)
JOBS = max(2, os.cpu_count() or 2)

DUCKDB_RUNNER = HERE / "sql" / "duckdb_run.mjs"
DUCKDB_MODULE = HERE / "sql" / "node_modules" / "@duckdb" / "node-api"
NATURAL_MARK = "-- Ugyanez NATURAL JOIN-nal:"
NATURAL_LINE = "--   "
WARNING = re.compile(rb"^natjoin: [^\n]*: figyelmeztetes: ")
REFUSAL = re.compile(rb"^natjoin: in\.txt:[0-9]+: [^\n]+\n\Z")
# psql writes a NULL as this: a value never holds a blank.
PG_NULL = "<null> "

DATABASES = ("sqlite3", "PostgreSQL", "DuckDB")
# The query of a script that runs: its own last SELECT, or the NATURAL JOIN
# query of its comment in place of it.
SELECT, NATURAL = "the script's SELECT", "the comment's NATURAL JOIN query"
PRELOADED = "the script twice, into a database that holds tables of its names"
UNTOUCHED = "the saved tables of its names after the script twice"
QUERIES = (SELECT, NATURAL, PRELOADED, UNTOUCHED)
# What PostgreSQL runs those two under: settings that would send a name to a
# saved table, or read a literal's backslash as an escape.
PG_HOSTILE = b"SET search_path = public, pg_temp;\nSET standard_conforming_strings = off;\n"
PG_HOSTILE_QUERIES = (PRELOADED, UNTOUCHED)
# How many times each runs the script's SELECT: the sqlite3 shell prints each
# result, and each must be natjoin's.
SELECTS_RUN = {PRELOADED: 2, UNTOUCHED: 3}
# The three lines that PostgreSQL and DuckDB read as a statement and SQLite
# as a query of no rows: the script's SET at its start, its RESET at its end.
SET_BLOCK = "/* /* */ SELECT 1 AS [\n*/ SET search_path = temp; /*\n] WHERE 0; -- */\n"
RESET_BLOCK = "/* /* */ SELECT 1 AS [\n*/ RESET search_path; /*\n] WHERE 0; -- */\n"
BOM = b"\xef\xbb\xbf"
# natjoin_kis_sql's limits, and sqlite3's lowered to match them: a
# statement's bytes, and a row's, which holds its values and its record's
# header.
KIS_UTASITAS, KIS_SOR = 4096, 20000
KIS_SQLITE_LIMITS = (".limit sql_length %d" % KIS_UTASITAS, ".limit length %d" % (KIS_SOR + 1000))
NATJOIN_KIS = os.environ.get("NATJOIN_SQL_KIS") or os.path.join(
    os.path.dirname(NATJOIN), "tests", "natjoin_kis_sql")
NO_NAME = re.compile(r'^-- - az eredmeny ([0-9]+)\. oszlopanak nincs neve: a SELECT "((?:[^"]|"")*)" neven adja')
CUT_NAME = re.compile(r"^-- - az eredmeny ([0-9]+)\. oszlopanak neve \(.*\) hosszabb 63 bajtnal: "
                      r"a PostgreSQL levagva mutatja$")


# --- the tools ----------------------------------------------------------------

def postgres_bin():
    """The folder of the newest PostgreSQL server installed (initdb, pg_ctl)."""
    found = glob.glob("/usr/lib/postgresql/*/bin/initdb")
    if not found:
        return None

    def version(path):
        return [int(p) if p.isdigit() else 0 for p in path.split("/")[4].split(".")]
    return os.path.dirname(max(found, key=version))


def missing_tools():
    """What this suite needs and this machine lacks, in words."""
    missing = []
    for tool in ("sqlite3", "psql", "node") + (("setpriv",) if os.geteuid() == 0 else ()):
        if not shutil.which(tool):
            missing.append(tool)
    if not postgres_bin():
        missing.append("the PostgreSQL server (/usr/lib/postgresql/*/bin/initdb)")
    if not DUCKDB_MODULE.is_dir():
        missing.append("DuckDB for Node.js (%s): (cd tests/sql && npm ci)" % DUCKDB_MODULE)
    return missing


class Other:
    """A result value that is not text (a number, a blob), as the database
    showed it; never equal to a value of natjoin's."""

    def __init__(self, kind, text):
        self.kind, self.text = kind, text

    def __eq__(self, other):
        return isinstance(other, Other) and (self.kind, self.text) == (other.kind, other.text)

    def __repr__(self):
        return "<%s %s>" % (self.kind, self.text)


# --- PostgreSQL ------------------------------------------------------------------

class Postgres:
    """A throwaway cluster: initdb in a temporary folder, listening only on a
    socket in it, trust authentication, UTF8 and the C locale. As root its
    server runs as user nobody, who owns the folder."""

    USER = "natjoin"

    def __init__(self):
        self.bin = postgres_bin()
        self.dir = None
        self.started = False
        self.as_user = []

    def data(self):
        return os.path.join(self.dir, "data")

    def _run(self, args):
        proc = subprocess.run(self.as_user + args, cwd=self.dir, stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              timeout=HANG_SECONDS)
        if proc.returncode != 0:
            raise RuntimeError("%s ended with status %d:\n%s"
                               % (" ".join(args), proc.returncode,
                                  proc.stdout.decode("utf-8", "replace")))

    def start(self):
        # A socket's path must stay short (108 bytes): the folder is made in /tmp.
        self.dir = tempfile.mkdtemp(prefix="natjoin-pg-", dir="/tmp" if os.path.isdir("/tmp") else None)
        if os.geteuid() == 0:
            nobody = pwd.getpwnam("nobody")
            os.chown(self.dir, nobody.pw_uid, nobody.pw_gid)
            self.as_user = ["setpriv", "--reuid=%d" % nobody.pw_uid, "--regid=%d" % nobody.pw_gid,
                            "--clear-groups"]
        os.chmod(self.dir, 0o700)
        self._run([os.path.join(self.bin, "initdb"), "-D", self.data(), "-E", "UTF8", "--locale=C",
                   "-A", "trust", "-U", self.USER, "--no-sync"])
        options = ("-c listen_addresses='' -k %s -c fsync=off -c synchronous_commit=off "
                   "-c full_page_writes=off" % self.dir)
        self.started = True
        server_log = os.path.join(self.dir, "server.log")
        try:
            self._run([os.path.join(self.bin, "pg_ctl"), "-D", self.data(), "-l", server_log,
                       "-w", "-t", str(HANG_SECONDS), "-o", options, "start"])
        except RuntimeError as e:
            try:
                with open(server_log, encoding="utf-8", errors="replace") as f:
                    raise RuntimeError("%s\nthe server's log:\n%s" % (e, f.read()[-3000:])) from e
            except OSError:
                raise e from None

    def stop(self):
        """Stops the server, if it was started, and removes the folder; safe
        to call twice."""
        if self.dir is None:
            return
        try:
            if self.started:
                try:
                    self._run([os.path.join(self.bin, "pg_ctl"), "-D", self.data(), "-m",
                               "immediate", "-w", "stop"])
                except (RuntimeError, subprocess.TimeoutExpired) as e:
                    # pg_ctl failed: the server it started is ended by its own id.
                    log("pg_ctl stop: %s" % e)
                    try:
                        with open(os.path.join(self.data(), "postmaster.pid")) as f:
                            os.kill(int(f.readline()), signal.SIGKILL)
                    except (OSError, ValueError):
                        pass
        finally:
            shutil.rmtree(self.dir, ignore_errors=True)
            self.dir = None
            self.started = False

    def psql(self):
        return ["psql", "-X", "-q", "-v", "ON_ERROR_STOP=1", "-h", self.dir, "-U", self.USER,
                "-d", "postgres", "--csv", "-P", "null=" + PG_NULL]

    def env(self):
        env = {k: v for k, v in os.environ.items() if not k.startswith("PG")}
        env["PGCLIENTENCODING"] = "UTF8"
        return env

    def run_scripts(self, scripts, folder, prefixes=None, selects=None):
        """Runs the scripts (paths) in one psql session, each between BEGIN and
        ROLLBACK (after its statements of `prefixes`, when given) with its
        result sent to a file of its own; a script that fails ends the
        session, and the next one goes on in a new session."""
        prefixes = prefixes or [b""] * len(scripts)
        selects = selects or [1] * len(scripts)
        results = [None] * len(scripts)
        begin = 0
        while begin < len(scripts):
            feed = []
            for n in range(begin, len(scripts)):
                out = os.path.join(folder, "pg-%d.csv" % n)
                feed.append(b"\\o '%s'\nBEGIN;\n" % out.encode() + prefixes[n] + read(scripts[n])
                            + b"\nROLLBACK;\n\\o\n\\echo natjoin-done %d\n" % n)
            proc = subprocess.run(self.psql(), input=b"".join(feed), stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, env=self.env(), timeout=HANG_SECONDS * 5)
            done = {int(m) for m in re.findall(rb"^natjoin-done ([0-9]+)$", proc.stdout, re.M)}
            n = begin
            while n < len(scripts) and n in done:
                results[n] = read_psql_csv(read(os.path.join(folder, "pg-%d.csv" % n)), selects[n])
                n += 1
            if n < len(scripts):
                results[n] = {"error": "psql (status %d): %s" % (
                    proc.returncode, proc.stderr.decode("utf-8", "replace").strip())}
                n += 1
            begin = n
        return results


def read_psql_csv(data, selects=1):
    """psql's CSV of `selects` results alike, each a header line, then the
    rows."""
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as e:
        return {"error": "psql's output is not UTF-8: %s" % e}
    records = list(csv.reader(io.StringIO(text, newline="")))
    if not records:
        return {"error": "psql printed no result"}
    if len(records) % selects or records != records[:len(records) // selects] * selects:
        return {"error": "psql printed %d lines, not %d results alike" % (len(records), selects)}
    records = records[:len(records) // selects]
    names = records[0] or [""]
    rows = []
    for rec in records[1:]:
        if not rec and len(names) == 1:
            rec = [""]  # a row of one empty value is an empty line
        rows.append([None if v == PG_NULL else v.encode("utf-8") for v in rec])
    return {"names": [n.encode("utf-8") for n in names], "rows": rows}


# --- sqlite3 --------------------------------------------------------------------

def parse_quote_line(line):
    """One line of the sqlite3 shell's quote mode: 'text' with quotes doubled,
    NULL, or a number or blob as it is (not text)."""
    values = []
    i, n = 0, len(line)
    while True:
        if line[i:i + 1] == b"'":
            value = bytearray()
            j = i + 1
            while True:
                k = line.index(b"'", j)
                value += line[j:k]
                if line[k + 1:k + 2] == b"'":
                    value += b"'"
                    j = k + 2
                else:
                    i = k + 1
                    break
            values.append(bytes(value))
        else:
            k = line.find(b",", i)
            k = n if k < 0 else k
            token = line[i:k]
            values.append(None if token == b"NULL" else Other("sqlite3", token.decode("latin-1")))
            i = k
        if i == n:
            return values
        if line[i:i + 1] != b",":
            raise ValueError("a value goes on after its closing quote at byte %d" % i)
        i += 1


def without_reset(script):
    """The script without the RESET at its end and the comment before it."""
    at = script.rfind(RESET_BLOCK)
    if at < 0 or script[at:] != RESET_BLOCK:
        return script
    lines = script[:at].split("\n")[:-1]
    while lines and lines[-1].startswith("-- "):
        lines.pop()
    return "\n".join(lines) + "\n"


def last_statement(script):
    """The script's lines before its last statement, and the last statement
    (the script's last line ends it; it begins after the line before it that
    ends a statement or is a comment); the RESET at its end left out."""
    lines = without_reset(script).rstrip("\n").split("\n")
    j = len(lines) - 1
    while j > 0 and not lines[j - 1].endswith(";") and not lines[j - 1].startswith("--"):
        j -= 1
    return "\n".join(lines[:j]) + "\n", "\n".join(lines[j:]) + "\n"


def run_sqlite(path, limits=(), selects=1):
    """One script in the sqlite3 shell, on an in-memory database, with the
    shell's `limits` commands first; it runs `selects` SELECTs that give
    rows, each the same result. The shell prints no header for a result
    without rows: then the names come from SQLite's library (Python's
    sqlite3), the script before its last statement run first."""
    cmds = [a for limit in limits for a in ("-cmd", limit)]
    with open(path, "rb") as script:
        proc = subprocess.run(["sqlite3", "-init", "/dev/null", "-bail", "-batch", "-header"] + cmds +
                              ["-cmd", ".mode quote", ":memory:"],
                              stdin=script, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              timeout=HANG_SECONDS)
    if proc.returncode != 0 or proc.stderr:
        return {"error": "sqlite3 (status %d): %s" % (proc.returncode,
                                                       proc.stderr.decode("utf-8", "replace").strip())}
    lines = proc.stdout.split(b"\n")
    if lines[-1] != b"":
        return {"error": "sqlite3's output does not end with a line end"}
    lines.pop()
    # Each .limit says the limit it set, on a line of its own.
    for limit in limits:
        name = limit.split()[1].encode()
        if not lines or lines[0].split() != [name, limit.split()[2].encode()]:
            return {"error": "sqlite3 did not set %s: %r" % (limit, lines[:1])}
        lines.pop(0)
    try:
        parsed = [parse_quote_line(line) for line in lines]
    except ValueError as e:
        return {"error": "sqlite3's output cannot be read: %s\n%r" % (e, proc.stdout[:500])}
    if parsed:
        if len(parsed) % selects or parsed != parsed[:len(parsed) // selects] * selects:
            return {"error": "sqlite3 printed %d lines, not %d results alike" % (len(parsed), selects)}
        parsed = parsed[:len(parsed) // selects]
        names = parsed[0]
        if not all(isinstance(n, bytes) for n in names):
            return {"error": "sqlite3's header is not text: %r" % names}
        return {"names": names, "rows": parsed[1:]}
    before, last = last_statement(read(path).decode("utf-8"))
    con = sqlite3.connect(":memory:")
    try:
        con.executescript(before)
        cur = con.execute(last)
        names = [d[0].encode("utf-8") for d in cur.description or []]
        if cur.fetchall():
            return {"error": "the sqlite3 shell printed nothing, but the library gives rows"}
    except sqlite3.Error as e:
        return {"error": "sqlite3 (the library, for the names of an empty result): %s" % e}
    finally:
        con.close()
    return {"names": names, "rows": []}


# --- DuckDB ------------------------------------------------------------------------

def run_duckdb(scripts):
    """All the scripts in one Node.js process (tests/sql/duckdb_run.mjs)."""
    proc = subprocess.run(["node", str(DUCKDB_RUNNER)], input=json.dumps(scripts).encode(),
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=HANG_SECONDS * 5)
    if proc.returncode != 0:
        error = {"error": "duckdb_run.mjs (status %d): %s" % (
            proc.returncode, proc.stderr.decode("utf-8", "replace").strip())}
        return [error] * len(scripts)
    results = []
    for line in proc.stdout.decode("utf-8").splitlines():
        got = json.loads(line)
        if "error" not in got:
            got = {"names": [n.encode("utf-8") for n in got["names"]],
                   "rows": [[v.encode("utf-8") if isinstance(v, str)
                             else None if v is None else Other(v["type"], v["text"])
                             for v in row] for row in got["rows"]]}
        results.append(got)
    if len(results) != len(scripts):
        return [{"error": "duckdb_run.mjs gave %d results for %d scripts"
                          % (len(results), len(scripts))}] * len(scripts)
    return results


# --- natjoin's side ---------------------------------------------------------------

def result_block(data, out):
    """The result block of output file `out` written for input `data` (the
    input, a line end, an empty line, `result(...)`, a line per row): the
    names between the parentheses, as written, and the rows' lines. A value
    may begin with a comma (the byte after a comma belongs to the next
    value), so a line cannot always be split back into its values: the
    values come from the CSV, and the lines check them."""
    if not out.startswith(data + b"\n\nresult("):
        raise ValueError("the output file is not the input, an empty line and result(...)")
    block = out[len(data) + 2:]
    if not block.endswith(b"\n"):
        raise ValueError("the output file does not end with a line end")
    header, *lines = block[:-1].split(b"\n")
    if not header.endswith(b")"):
        raise ValueError("the result line does not end with ')': %r" % header)
    return header[len(b"result("):-1], lines


def csv_field(value):
    return b'"' + value.replace(b'"', b'""') + b'"' if re.search(rb'["\r\n,]', value) else value


def csv_text(records):
    """The CSV that --csv writes for these records (the header, the rows): an
    empty field alone on its line is quoted, or the line would read as none."""
    return b"".join((b'""' if rec == [b""] else b",".join(csv_field(v) for v in rec)) + b"\r\n"
                    for rec in records)


def as_text(data):
    """Bytes to show: UTF-8 where they are, otherwise each byte a character."""
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError:
        return data.decode("latin-1")


class Case:
    """One input, and what natjoin made of it."""

    def __init__(self, label, data, generated, program=None):
        self.label, self.data, self.generated = label, data, generated
        self.program = program     # natjoin, or a build of it to run instead
        self.accepted = False      # the normal run ended with 0
        self.header = None         # the result block: the names as written
        self.lines = None          # and its rows' lines
        self.names = self.rows = None  # the names and rows, each a list of values (--csv)
        self.script = None         # the script's text
        self.natural = None        # the script with the NATURAL JOIN query last, or None
        self.refusal = None        # --sql's refusal line
        self.shown_names = None    # the result's names as the SELECT names them
        self.problems = []         # what is wrong already on natjoin's side
        self.scripts = {}          # SELECT / NATURAL: path of the script to run

    def describe(self):
        return self.label if self.generated else "fixture " + self.label

    def names_in(self, db):
        """The result's names as database `db` shows them, or None when the
        CSV could not give them: PostgreSQL cuts a name at 63 bytes, between
        characters."""
        if self.shown_names is None:
            return None
        if db != "PostgreSQL":
            return self.shown_names
        return [pg_cut(n) for n in self.shown_names]


def pg_cut(name):
    """A name as PostgreSQL keeps it: at most 63 bytes, whole characters."""
    if len(name) <= 63:
        return name
    end = 63
    while end > 0 and name[end] & 0xC0 == 0x80:
        end -= 1
    return name[:end]


def natjoin(args, folder, program=None):
    return natjoin_futas.run(args, program, cwd=folder, stdin=subprocess.DEVNULL)


def only_warnings(stderr):
    return all(WARNING.match(line) for line in stderr.splitlines(keepends=True))


def prepare(case, folder):
    """Runs natjoin on the case's input: the normal run, --sql and --csv, each
    to standard output and to a file; notes what is wrong, and writes the
    scripts for the databases."""
    os.makedirs(folder)
    write(os.path.join(folder, "in.txt"), case.data)
    proc = natjoin(["in.txt", "out.txt"], folder, case.program)
    if proc.returncode != 0:
        if case.generated:
            case.problems.append("the normal run refused the input (status %d): %s"
                                 % (proc.returncode, as_text(proc.stderr).strip()))
        return
    case.accepted = True
    try:
        case.header, case.lines = result_block(case.data, read(os.path.join(folder, "out.txt")))
    except ValueError as e:
        case.problems.append("the output file: %s" % e)
        return
    check_csv(case, folder)
    check_script(case, folder)


def spreadsheet_formula(field):
    """Whether a spreadsheet that opens a CSV takes `field` for a formula:
    it starts with =, +, -, @ or a tab, and is not a number."""
    return field[:1] in (b"=", b"+", b"-", b"@", b"\t") and not re.fullmatch(
        rb"[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?", field)


def check_csv(case, folder):
    """--csv-raw: CR LF line ends, read back by Python's csv its records are
    the result block's names and lines, and written again with the quoting
    rule they are its bytes. Its values are the case's names and rows. The
    byte-order mark exactly where the CSV's bytes are UTF-8. --csv: the same,
    but a field that a spreadsheet would take for a formula after an
    apostrophe."""
    proc = natjoin(["--csv-raw", "in.txt"], folder, case.program)
    if proc.returncode != 0 or not only_warnings(proc.stderr):
        case.problems.append("--csv-raw: status %d, standard error %r" % (proc.returncode, proc.stderr))
        return
    got = proc.stdout
    # (A CSV that is not UTF-8 may start with a name that starts with the
    # mark's bytes.)
    body = got[len(BOM):] if got.startswith(BOM) and is_utf8(got[len(BOM):]) else got
    if body is got and is_utf8(got):
        case.problems.append("--csv-raw: no byte-order mark, for a CSV of UTF-8")
        return
    whole, got = got, body
    if got.count(b"\n") != got.count(b"\r\n") or got.count(b"\r") != got.count(b"\r\n") \
            or not got.endswith(b"\r\n"):
        case.problems.append("--csv: a line does not end with CR LF:\n%r" % got[:1000])
    encoding = "utf-8" if is_utf8(got) else "latin-1"
    records = [[v.encode(encoding) for v in r]
               for r in csv.reader(io.StringIO(got.decode(encoding), newline=""))]
    if records and records[0] == [] and case.header == b"":
        records[0] = [b""]
    names, rows = (records[0], records[1:]) if records else ([], [])
    rows = [r if r or len(names) != 1 else [b""] for r in rows]
    if b", ".join(names) != case.header:
        case.problems.append("--csv: the header %r, the result block's names %r"
                             % (shown(names), as_text(case.header)))
    elif any(len(r) != len(names) for r in rows):
        k = next(k for k, r in enumerate(rows) if len(r) != len(names))
        case.problems.append("--csv: its row %d has %d values under %d names: %r, written as %r"
                             % (k + 1, len(rows[k]), len(names), shown(rows[k]),
                                as_text(got.split(b"\r\n")[k + 1])))
    elif [b",".join(r) for r in rows] != case.lines:
        case.problems.append("--csv read back: %s" % first_difference(rows, case, "--csv"))
    elif csv_text([names] + rows) != got:
        case.problems.append("--csv: the right values, but quoted otherwise; the rule gives\n%r\n"
                             "--csv wrote\n%r" % (csv_text([names] + rows)[:1000], got[:1000]))
    else:
        case.names, case.rows = names, rows
        guarded = natjoin(["--csv", "in.txt"], folder, case.program).stdout
        want = whole[:len(whole) - len(got)] + csv_text(
            [[b"'" + v if spreadsheet_formula(v) else v for v in r] for r in [names] + rows])
        if guarded != want:
            case.problems.append("--csv: not --csv-raw's fields with an apostrophe before each that a "
                                 "spreadsheet takes for a formula:\n%r\nwant\n%r" % (guarded[:1000], want[:1000]))
    proc = natjoin(["--csv", "in.txt", "out.csv"], folder, case.program)
    if proc.returncode != 0 or proc.stdout or not only_warnings(proc.stderr):
        case.problems.append("--csv in.txt out.csv: status %d, standard output %r, standard error %r"
                             % (proc.returncode, proc.stdout[:200], proc.stderr))
    elif case.names is not None and read(os.path.join(folder, "out.csv")) != guarded:
        case.problems.append("--csv: the file differs from standard output")


def is_utf8(data):
    try:
        data.decode("utf-8")
        return True
    except UnicodeDecodeError:
        return False


def check_script(case, folder):
    proc = natjoin(["--sql", "in.txt"], folder, case.program)
    # The file form: the same script, nothing on standard output; after a
    # refusal, an SQL file that was there is kept.
    write(os.path.join(folder, "out.sql"), b"kept\n")
    as_file = natjoin(["--sql", "in.txt", "out.sql"], folder, case.program)
    if proc.returncode == 2 and not case.generated:
        last = (proc.stderr.splitlines(keepends=True) or [b""])[-1]
        if proc.stdout or not REFUSAL.match(last):
            case.problems.append("--sql refused without its one line, or wrote something: "
                                 "standard output %r, standard error %r"
                                 % (proc.stdout[:200], proc.stderr))
        case.refusal = as_text(last).rstrip("\n")
        if (as_file.returncode, as_file.stdout, as_file.stderr) != (2, b"", proc.stderr) \
                or read(os.path.join(folder, "out.sql")) != b"kept\n":
            case.problems.append("--sql in.txt out.sql refused otherwise, or did not keep the file")
        return
    if proc.returncode != 0 or not only_warnings(proc.stderr):
        case.problems.append("--sql: status %d, standard error %s"
                             % (proc.returncode, as_text(proc.stderr).strip()))
        return
    if as_file.returncode != 0 or as_file.stdout or as_file.stderr != proc.stderr:
        case.problems.append("--sql in.txt out.sql: status %d, standard output %r, standard error %r"
                             % (as_file.returncode, as_file.stdout[:200], as_file.stderr))
    elif read(os.path.join(folder, "out.sql")) != proc.stdout:
        case.problems.append("--sql: the file differs from standard output")
    try:
        script = proc.stdout.decode("utf-8")
    except UnicodeDecodeError as e:
        case.problems.append("--sql: the script is not UTF-8: %s" % e)
        return
    if "\r" in script or not without_reset(script).endswith(";\n"):
        case.problems.append("--sql: the script has a CR, or its SELECT does not end with ';' and a line end")
        return
    case.script = script
    path = os.path.join(folder, "select.sql")
    write(path, proc.stdout)
    case.scripts[SELECT] = path
    if not script.endswith(RESET_BLOCK) or SET_BLOCK not in script:
        case.problems.append("--sql: the script does not set search_path for PostgreSQL and DuckDB, "
                             "or does not reset it at its end")
        return
    path = os.path.join(folder, "preloaded.sql")
    write(path, preloaded(script).encode("utf-8"))
    case.scripts[PRELOADED] = path
    path = os.path.join(folder, "untouched.sql")
    write(path, untouched(script).encode("utf-8"))
    case.scripts[UNTOUCHED] = path
    shown_names(case, script)
    before, _ = last_statement(script)
    if not before.rstrip("\n").split("\n")[-1].startswith("--"):
        case.problems.append("--sql: no comment before the last SELECT gives its NATURAL JOIN "
                             "query, or says why there is none")
    lines = script.split("\n")
    if NATURAL_MARK in lines:
        at = lines.index(NATURAL_MARK) + 1
        query = []
        while at < len(lines) and lines[at].startswith(NATURAL_LINE):
            query.append(lines[at][len(NATURAL_LINE):])
            at += 1
        query = "\n".join(query)
        if not query.endswith(";"):
            case.problems.append("--sql: the NATURAL JOIN query of the comment does not end "
                                 "with ';': %r" % query)
            return
        case.natural = before + query + "\n"
        path = os.path.join(folder, "natural.sql")
        write(path, case.natural.encode("utf-8"))
        case.scripts[NATURAL] = path


def saved_tables(script, times):
    """Statements that make the script's tables as tables of the database
    (not temporary ones), each holding its rows `times` times."""
    before, _ = last_statement(script)
    lasting = before[before.index(SET_BLOCK) + len(SET_BLOCK):].replace("CREATE TEMP TABLE ", "CREATE TABLE ")
    tables = re.findall(r'^CREATE TEMP TABLE ("(?:[^"]|"")*")', script, re.M)
    more = "".join("INSERT INTO %s SELECT * FROM %s;\n" % (n, n) for n in tables) * (times - 1)
    return lasting + more


def preloaded(script):
    """The script twice after saved tables of its names that hold its rows
    twice: its own tables must hide them, and its second run must drop its
    first's."""
    return saved_tables(script, 2) + script + script


def untouched(script):
    """The script twice after saved tables of its names that hold its rows
    once, then its own tables dropped as it drops them, and its SELECT: the
    saved tables must still hold their rows once."""
    drops = "".join(line + "\n" for line in script.split("\n") if line.startswith("DROP TABLE IF EXISTS "))
    _, last = last_statement(script)
    return saved_tables(script, 1) + script + script + drops + last


def shown_names(case, script):
    """The result's names as the SELECT names them: natjoin's (the CSV's),
    but a column without a name as the comment says. Each column without a
    name, and each name longer than 63 bytes, has its comment line."""
    if case.names is None:
        return
    names = list(case.names)
    said_cut = set()
    for line in script.split("\n"):
        m = NO_NAME.match(line)
        if m:
            k = int(m.group(1)) - 1
            if k >= len(names) or names[k] != b"":
                case.problems.append("--sql: a comment names column %d, which has a name: %r" % (k + 1, line))
                continue
            names[k] = m.group(2).replace('""', '"').encode("utf-8")
        m = CUT_NAME.match(line)
        if m:
            said_cut.add(int(m.group(1)) - 1)
    for k, name in enumerate(names):
        if name == b"":
            case.problems.append("--sql: no comment line names the result's column %d, which has no name" % (k + 1))
        if len(name) > 63 and k not in said_cut:
            case.problems.append("--sql: no comment line says that PostgreSQL cuts the name of column %d" % (k + 1))
    case.shown_names = names


# --- comparing -----------------------------------------------------------------------

def shown(row):
    return [as_text(v) if isinstance(v, bytes) else v for v in row]


def first_difference(got_rows, case, who):
    """Where `got_rows` (lists of values) first differ from natjoin's result
    block, in words: each row, its values joined by commas, must be the
    block's line, and its values the CSV's."""
    for k, got in enumerate(got_rows):
        if k == len(case.lines):
            return "%s has %d rows, natjoin %d; its row %d: %r" % (
                who, len(got_rows), len(case.lines), k + 1, shown(got))
        if not all(isinstance(v, bytes) for v in got) or b",".join(got) != case.lines[k] \
                or (case.rows is not None and got != case.rows[k]):
            return "row %d: natjoin %r%s, %s %r" % (
                k + 1, as_text(case.lines[k]),
                "" if case.rows is None else " (values %r)" % shown(case.rows[k]), who, shown(got))
    if len(got_rows) < len(case.lines):
        return "%s has %d rows, natjoin %d; natjoin's row %d: %r" % (
            who, len(got_rows), len(case.lines), len(got_rows) + 1,
            as_text(case.lines[len(got_rows)]))
    return None


def compare(case, db, query, got):
    """What differs between natjoin's result and a database's, or None."""
    who = "%s (%s)" % (db, query)
    if "error" in got:
        return "%s failed: %s" % (who, got["error"])
    want = case.names_in(db)
    if (want is None and b", ".join(got["names"]) != case.header) or (want is not None and got["names"] != want):
        return "column names: natjoin %r (shown as %r), %s %r" % (
            as_text(case.header), shown(want or []), who, shown(got["names"]))
    return first_difference(got["rows"], case, who)


def cut(text, most=4000):
    return text if len(text) <= most else text[:most] + "\n[... %d characters more]" % (
        len(text) - most)


def report(case, what):
    script = ""
    if case.script is not None:
        script = "\nthe script:\n" + cut(case.script)
        if case.natural is not None:
            script += "\nthe NATURAL JOIN query:\n" + last_statement(case.natural)[1]
    return "%s: %s\ninput:\n%s%s" % (case.describe(), what, cut(as_text(case.data)), script)


# --- the random inputs -------------------------------------------------------------

RELATIONS = ["emp", "dep", "proj", "r", "s", "Emp", "Emp_2", "t_1", "rendelés", "Ügyfél", "BIG",
             "it's",
             # names that a database reserves, or finds in its catalog first,
             # and SQL keywords
             "pg_am", "pg_tables", "pg_class", "sqlite_master", "SQLITE_x", "Sqlite_stat1", "select",
             "order", "table"]
LONG = "n" * 60  # 63 and 64 bytes with their suffixes; alike in 63 bytes
# (name, type): some names with two types, some in two letter cases (which
# SQLite and DuckDB take as one name only for ASCII letters), some of two
# words (an SQL column takes the first).
ATTRIBUTES = [("id", "int"), ("id", "char(5)"), ("dept", "int"), ("Dept", "int"),
              ("name", "char(10)"), ("d", "int"), ("d", "char(3)"), ("D", "int"),
              ("x", "float"), ("Név", "char(20)"), ("ár", "int"), ("kód", "varchar(8)"),
              ("字", "text"), ("a_b", "date"), ("ID", "integer"), ("q", "char(1)"),
              ("o'k", "int"), ('say"x', "char(2)"), ("a\\b", "int"), ("Dept", "char(4)"),
              ("first name", "char(10)"), ("x row", "int"), ("Ő", "int"), ("ő", "int"),
              ("\u212a", "char(2)"), ("k", "char(2)"),
              # PostgreSQL's system columns, DuckDB's hidden one, SQL keywords
              ("xmin", "int"), ("ctid", "char(4)"), ("tableoid", "int"), ("cmax", "int"),
              ("rowid", "int"), ("ROWID", "char(2)"), ("select", "int"), ("from", "char(3)"),
              ("group", "int"),
              # 63 and 64 bytes, two of them alike in their first 63 bytes
              (LONG + "abc", "int"), (LONG + "abcd", "int"), (LONG + "abce", "char(2)"),
              # without a name
              ("", "")]
# Values in families that nearly match one another.
VALUES = [["1", "01", "+1", "-1"], ["2", "02", "10", "010"], ["x", "X"], ["Anna", "Annaa", "anna"],
          ["it's", "'", "''"], ['q"x', '"'], ["back\\slash", "\\", "\\\\"],
          ["a;b", ";", "--", "--x", "/*"], ["é", "e", "ő", "ű", "字", "Ő"], ["NULL", "null"]]


def stored(name, typ):
    return (name + typ).encode("utf-8")


ASCII_LOWER = str.maketrans("ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz")


def column(name):
    """The SQL column an attribute's name gives, as SQLite and DuckDB compare
    column names: its first word, ASCII letters in lower case."""
    return (name.split() or [""])[0].translate(ASCII_LOWER)


def written(rng, name, typ):
    """An attribute as a header writes it: mostly `name type`, sometimes with
    its blanks elsewhere (the same stored attribute)."""
    if not name:
        return ""  # an attribute without a name: nothing between its commas
    return rng.choices([name + " " + typ, name + typ, name + "  " + typ, " " + name + " " + typ],
                       weights=[12, 1, 1, 1])[0]


def random_input(rng):
    """A random input that natjoin accepts and writes as SQL."""
    count = rng.choice([1, 2, 2, 3, 3, 3, 4, 4])
    pool = rng.sample(ATTRIBUTES, rng.randint(2, 8))
    domains = {}
    for name, _ in pool:
        if name.lower() not in domains:
            # Few values, mostly near one another.
            family = sum(rng.sample(VALUES, rng.choice([1, 1, 1, 2])), [])
            domain = rng.sample(family, min(len(family), rng.choice([1, 2, 2, 2, 3])))
            domains[name.lower()] = domain + ([""] if rng.random() < 0.08 else [])
    names = rng.sample(RELATIONS, count)
    blocks = []
    earlier = []  # each relation's rows so far, each {name in lower case: value}
    for j in range(count):
        if j > 0 and rng.random() < 0.1:
            # The same block twice, under the same name.
            k = rng.randrange(j)
            names[j] = names[k]
            blocks.append(blocks[k])
            continue
        attrs, seen = [], set()
        # Mostly a column name once in a table; sometimes one name twice, in
        # two types or two letter cases, which the script names apart.
        twice = rng.random() < 0.3
        for name, typ in rng.sample(pool, rng.randint(1, min(5, len(pool)))):
            if twice or column(name) not in seen:
                seen.add(column(name))
                attrs.append((name, typ))
        if rng.random() < 0.6:
            attrs.sort(key=lambda a: stored(*a))
        header = "%s(%s)" % (names[j], ", ".join(written(rng, n, t) for n, t in attrs))
        rows, made = [], []
        for _ in range(0 if rng.random() < 0.03 else rng.randint(1, 7)):
            if rows and rng.random() < 0.15:
                rows.append(rows[-1])  # a repeated row
                continue
            # Mostly the values of a row of each relation before, so that
            # rows often match.
            like = {}
            if rng.random() < 0.8:
                for before in earlier:
                    like.update(rng.choice(before) if before else {})
            values = [like[n.lower()] if n.lower() in like and rng.random() < 0.9
                      else rng.choice(domains[n.lower()]) for n, _ in attrs]
            made.append({n.lower(): v for (n, _), v in zip(attrs, values)})
            if len(values) > 1 and rng.random() < 0.1:
                values = values[:rng.randint(1, len(values) - 1)]  # a short row
            row = ",".join(values)
            if row:  # an empty line is not a row
                rows.append(row)
        earlier.append(made)
        blocks.append("\n".join([header] + rows) + "\n")
    join = list(names)
    if count > 1 and rng.random() < 0.05:
        join[rng.randrange(count)] = "other"  # a block named otherwise
    return ("JOIN(%s)\n" % ",".join(join) + "".join(blocks)).encode("utf-8")


# --- the suite ------------------------------------------------------------------------

MISSING = []
POSTGRES = Postgres()
RAN = {}  # (database, kind of input, SELECT / NATURAL) -> how many scripts ran
WORK = []  # the suite's temporary folder


def stopped_by_signal(signum, _frame):
    # As Ctrl-C: unittest lets it through, and the atexit functions stop the
    # server and remove the folders.
    raise KeyboardInterrupt("signal %d" % signum)


def remove_work():
    while WORK:
        shutil.rmtree(WORK.pop(), ignore_errors=True)


def map_all(function, items, jobs):
    """list(map(function, items)) on `jobs` threads; stopped (Ctrl-C, a
    signal), it starts nothing more."""
    pool = concurrent.futures.ThreadPoolExecutor(jobs)
    try:
        return list(pool.map(function, items))
    finally:
        pool.shutdown(wait=True, cancel_futures=True)


def setUpModule():
    MISSING.extend(missing_tools())
    if MISSING:
        return
    signal.signal(signal.SIGTERM, stopped_by_signal)
    atexit.register(remove_work)
    atexit.register(POSTGRES.stop)
    WORK.append(tempfile.mkdtemp(prefix="natjoin-sql-"))
    try:
        POSTGRES.start()
    except (RuntimeError, OSError, subprocess.TimeoutExpired) as e:
        MISSING.append("a PostgreSQL cluster of the suite's own, which did not start: %s" % e)
        POSTGRES.stop()


def tearDownModule():
    POSTGRES.stop()
    remove_work()
    if RAN:
        lines = ["sql_test: seed %d (NATJOIN_SQL_SEED=%d repeats it); scripts run:" % (SEED, SEED)]
        for db in DATABASES:
            counts = []
            for kind in ("fixtures", "capacities", "generated", "long values"):
                counts.append("%d %s (%d with the NATURAL JOIN query too, %d twice into tables of their names)"
                             % (RAN.get((db, kind, SELECT), 0), kind,
                                RAN.get((db, kind, NATURAL), 0), RAN.get((db, kind, PRELOADED), 0)))
            lines.append("  %-10s %s" % (db, ", ".join(counts)))
        sys.stderr.write("\n".join(lines) + "\n")


class SqlScripts(unittest.TestCase):

    def setUp(self):
        if MISSING:
            self.fail("missing: %s. Run `bash tests/deps.sh sql` (as root), then "
                      "`(cd tests/sql && npm ci)`." % "; ".join(MISSING))
        self.dir = tempfile.mkdtemp(prefix=self._testMethodName + "-", dir=WORK[0])

    def check(self, cases, kind, sqlite_limits=()):
        """Runs natjoin on every case and every script in the three
        databases, and fails with the first cases that differ."""
        began = time.monotonic()
        map_all(lambda nc: prepare(nc[1], os.path.join(self.dir, "c%d" % nc[0])),
                enumerate(cases), JOBS)
        natjoin_time = time.monotonic() - began
        runs = [(case, query, path) for case in cases for query, path in case.scripts.items()]
        paths = [path for _, _, path in runs]
        began = time.monotonic()
        # DuckDB and psql each in a process of their own, meanwhile the
        # sqlite3 shells.
        pg_folder = os.path.join(self.dir, "pg")
        os.makedirs(pg_folder)
        pool = concurrent.futures.ThreadPoolExecutor(2)
        try:
            duck = pool.submit(run_duckdb, paths)
            pg = pool.submit(POSTGRES.run_scripts, paths, pg_folder,
                             [PG_HOSTILE if query in PG_HOSTILE_QUERIES else b"" for _, query, _ in runs],
                             [SELECTS_RUN.get(query, 1) for _, query, _ in runs])
            lite = map_all(lambda r: run_sqlite(r[2], sqlite_limits, SELECTS_RUN.get(r[1], 1)), runs, JOBS)
            results = {"sqlite3": lite, "PostgreSQL": pg.result(), "DuckDB": duck.result()}
        finally:
            pool.shutdown(wait=True, cancel_futures=True)
        db_time = time.monotonic() - began

        failures = [report(case, p) for case in cases for p in case.problems]
        for db in DATABASES:
            for (case, query, _), got in zip(runs, results[db]):
                RAN[(db, kind, query)] = RAN.get((db, kind, query), 0) + 1
                what = compare(case, db, query, got)
                if what:
                    failures.append(report(case, what))
        accepted = [c for c in cases if c.accepted]
        refused = [c for c in accepted if c.refusal]
        sys.stderr.write("sql_test: %s: %d inputs, %d accepted, %d scripts refused, %d scripts and "
                         "%d NATURAL JOIN queries run in each database; natjoin %.1f s, "
                         "the databases %.1f s\n"
                         % (kind, len(cases), len(accepted), len(refused),
                            sum(SELECT in c.scripts for c in cases),
                            sum(NATURAL in c.scripts for c in cases), natjoin_time, db_time))
        for c in refused:
            sys.stderr.write("sql_test:   --sql refused %s: %s\n" % (c.label, c.refusal))
        if failures:
            shown_failures = failures[:8]
            self.fail("%d differences (seed %d); the first %d:\n\n%s"
                      % (len(failures), SEED, len(shown_failures),
                         "\n\n".join(shown_failures)))
        return accepted

    def test_fixtures(self):
        cases = []
        for suite in ("e2e", "warnings", "sql"):
            for path in sorted((DATA / suite).glob("*.txt")):
                cases.append(Case("%s/%s" % (suite, path.name), read(path), False))
        accepted = self.check(cases, "fixtures")
        self.assertGreater(len(accepted), 20)

    def test_capacities(self):
        # The largest result, 9999 rows of a join whose two sides have 50
        # columns; a relation of 50 attributes; one of 9999 rows.
        odd = ["it's", 'q"x', "a\\b", "é", "", "--", "x;y"]
        left = "a(k int, %s)\n" % ", ".join("c%02d char(9)" % n for n in range(24)) + "".join(
            "1,%s\n" % ",".join(odd[(i + n) % 7] + "v%d" % i for n in range(24)) for i in range(99))
        right = "b(k int, %s)\n" % ", ".join("d%02d char(9)" % n for n in range(24)) + "".join(
            "01,%s\n1,%s\n" % (",".join("x%d" % i for n in range(24)),
                                 ",".join("w%d" % ((i * n) % 11) for n in range(24)))
            for i in range(101))
        wide = "w(%s)\n" % ", ".join("e%02d int" % n for n in range(50)) + "".join(
            ",".join(str((i * n) % 13) for n in range(50)) + "\n" for i in range(100))
        long = "l(v char(9))\n" + "".join("%s%d\n" % (odd[i % 7], i % 3) for i in range(9999))
        cases = [Case("the largest join", ("JOIN(a,b)\n" + left + right).encode(), True),
                 Case("the widest relation", ("JOIN(w)\n" + wide).encode(), True),
                 Case("the longest relation", ("JOIN(l)\n" + long).encode(), True)]
        self.check(cases, "capacities")
        self.assertEqual([len(c.lines) for c in cases], [9999, 100, 9999])
        self.assertEqual([len(c.names) for c in cases], [49, 50, 1])

    def test_long_values(self):
        # With natjoin_kis_sql's limits: values longer than a statement go in
        # in pieces, cut between characters (a two-byte letter and an
        # apostrophe at every place a cut may fall), beside rows that fit;
        # every statement within the limit, in a sqlite3 whose own limits
        # are lowered to match; a row over the limit refused at its line.
        if not os.access(NATJOIN_KIS, os.X_OK):
            self.fail("natjoin_kis_sql is not built: %s (set NATJOIN_SQL_KIS)" % NATJOIN_KIS)
        odd = "é'ab"
        rows = ["1,short,x"]
        # (v, w) in characters: v alone over a statement; both over it
        # together, w the one that does not fit; each longer than two.
        for n, (v, w) in enumerate([(KIS_UTASITAS - 100, 10), (1500, 3000), (KIS_UTASITAS * 2 + 7, 100),
                                    (KIS_UTASITAS * 3 + 1, KIS_UTASITAS // 2 + 3)]):
            text = odd * (KIS_UTASITAS + 2)
            rows.append("%d,%s,%s" % (n + 2, text[n:v + n], text[::-1][n:w + n]))
        rows += ["%d,v%d,w" % (n, n) for n in range(10, 900)]
        data = ("JOIN(l,r)\nl(k int, v char(9), w char(9))\n" + "\n".join(rows) +
                "\nr(k int, z char(1))\n" + "".join("%d,z\n" % n for n in range(1, 900))).encode("utf-8")
        case = Case("long values", data, True, NATJOIN_KIS)
        self.check([case], "long values", KIS_SQLITE_LIMITS)
        self.assertEqual(len(case.lines), 895)
        statements, current = [], ""
        for line in case.script.split("\n"):
            if line.startswith("--") and not current:
                continue
            current += line + "\n"
            if line.endswith(";"):
                statements.append(current)
                current = ""
        self.assertLessEqual(max(len(s.encode("utf-8")) for s in statements), KIS_UTASITAS)
        self.assertGreater(sum(s.startswith("UPDATE ") for s in statements), 4)
        self.assertGreater(sum(s.startswith("INSERT ") for s in statements), 3)
        # One row over the limit: refused at its line, nothing written.
        too_long = ("JOIN(l)\nl(k int, v char(9))\n1,a\n2,%s\n" % ("x" * (KIS_SOR + 1))).encode()
        write(os.path.join(self.dir, "long.txt"), too_long)
        proc = natjoin(["--sql", "long.txt"], self.dir, NATJOIN_KIS)
        self.assertEqual((proc.returncode, proc.stdout), (2, b""))
        self.assertEqual(proc.stderr, b"natjoin: long.txt:4: SQL szkript nem irhato: a(z) l relacio 2. adatsoranak "
                         b"ertekei osszesen %d bajtosak, az SQLite egy sora legfeljebb %d bajtot tarthat\n"
                         % (KIS_SOR + 2, KIS_SOR))
        # A result row over the limit, each of its input rows within it:
        # refused at the line of its first input row, nothing written.
        half = KIS_SOR // 2 + 1
        joined = ("JOIN(l,r)\nl(k int, v char(9))\n1,a\n2,%s\nr(k int, w char(9))\n2,%s\n1,b\n"
                  % ("x" * half, "y" * half)).encode()
        write(os.path.join(self.dir, "joined.txt"), joined)
        proc = natjoin(["--sql", "joined.txt"], self.dir, NATJOIN_KIS)
        self.assertEqual((proc.returncode, proc.stdout), (2, b""))
        self.assertEqual(proc.stderr, b"natjoin: joined.txt:4: SQL szkript nem irhato: az eredmeny 2. soranak "
                         b"ertekei osszesen %d bajtosak, az SQLite egy sora legfeljebb %d bajtot tarthat\n"
                         % (2 * half + 1, KIS_SOR))

    def test_a_read_only_session_stops_at_the_first_statement(self):
        # PostgreSQL's own message, at the script's first statement, before
        # anything is read or written.
        write(os.path.join(self.dir, "in.txt"), read(DATA / "e2e" / "emp_dep.txt"))
        script = natjoin(["--sql", "in.txt"], self.dir).stdout
        proc = subprocess.run(POSTGRES.psql() + ["-e"], input=b"SET default_transaction_read_only = on;\n" + script,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=POSTGRES.env(),
                              timeout=HANG_SECONDS)
        self.assertEqual(proc.returncode, 3, proc.stderr)
        first = next(l for l in script.decode().split("\n") if l and not l.startswith("--"))
        self.assertEqual(proc.stdout.decode().strip().split("\n")[-1], first)
        self.assertIn(b"ERROR:  cannot execute DROP TABLE in a read-only transaction", proc.stderr)

    def test_generated(self):
        rng = random.Random(SEED)
        cases = [Case("generated input %d of seed %d" % (n, SEED), random_input(rng), True)
                 for n in range(COUNT)]
        self.check(cases, "generated")


if __name__ == "__main__":
    if not os.access(NATJOIN, os.X_OK):
        raise SystemExit("sql_test.py: set NATJOIN to the built program (%s)" % NATJOIN)
    sys.stderr.write("sql_test: seed %d (NATJOIN_SQL_SEED=%d repeats it), %d random inputs\n"
                     % (SEED, SEED, COUNT))
    unittest.main()
