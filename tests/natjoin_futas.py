"""What the end-to-end suites share: where the program is, how it runs, and
the console report and output file that its rules give, byte for byte.

The program's path comes from the environment variable NATJOIN. A Windows
program (NATJOIN ending in .exe) runs under the emulator named by
NATJOIN_EMULATOR (wine): it reads its input as text and writes its console
report and output file as text, so a CR LF pair of the input is one line end
and every line it writes ends with CR LF.

Texts may be given as str (each character one byte, Latin-1) or bytes; the
expected outputs are bytes.
"""
import os
import pathlib

HERE = pathlib.Path(__file__).resolve().parent
NATJOIN = os.environ.get("NATJOIN", "")
if NATJOIN:
    NATJOIN = str(pathlib.Path(NATJOIN).resolve())
EMULATOR = [e for e in [os.environ.get("NATJOIN_EMULATOR", "")] if e]
WINDOWS = NATJOIN.endswith(".exe")

PROMPT_IN = b"Adja meg az inputfajl nevet!\n"
PROMPT_OUT = b"Adja meg az outputfajl nevet!\n"
BANNER = b"-" * 17 + b"JOIN EREDMENYTABLA" + b"-" * 18
JOIN_TITLE = b"PILLANATNYI RESULT-TABLA :"


def command(*args):
    """The command line that runs the program with `args`."""
    return EMULATOR + [NATJOIN, *args]


def b(text):
    """A text as bytes, each str character one byte."""
    return text if isinstance(text, bytes) else text.encode("latin-1")


def read_as_text(data):
    """The bytes that the program loads from an input file."""
    return data.replace(b"\r\n", b"\n") if WINDOWS else data


def as_written(data):
    """The bytes that the program writes as text for `data`, LF line ends
    and all: on Windows each line end becomes CR LF."""
    return data.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n") if WINDOWS else data


def written_as_text(test, data):
    """What the program wrote as text (the console, the output file, a
    message), with its line ends checked and turned back into LF."""
    if not WINDOWS:
        return data
    test.assertEqual(data.count(b"\n"), data.count(b"\r\n"), data[:300])
    return data.replace(b"\r\n", b"\n")


# --- the console report ------------------------------------------------------

def table_text(rows):
    """A table as the console prints it: each cell, one blank after the first
    column and five after every other, then the line end."""
    text = b""
    for row in rows:
        for k, cell in enumerate(row):
            text += b(cell) + (b" " if k == 0 else b"     ")
        text += b"\n"
    return text


def echo(names):
    return b"J O I N : \n" + b"".join(b(n) + b", " for n in names) + b"\n\n\n"


def matrix(j, rows):
    return b"%d. MATRIX : \n" % j + table_text(rows) + b"\n\n"


def join_block(rows):
    return JOIN_TITLE + b"\n" + table_text(rows) + b"\n\n"


def final_block(rows):
    return BANNER + b"\n" + table_text(rows) + b"\n"


def closing(out_name="out.txt"):
    return b"Program vege, az eredmeny a(z) " + b(out_name) + b" fajlban keletkezett.\n\n"


def console(names, relations, joins, out_name="out.txt", prefix=b""):
    """The whole console report of a full run: the echo, each relation, each
    join, the final block (the last join's table, or the only relation's) and
    the closing line."""
    text = b(prefix) + echo(names)
    for j, rel in enumerate(relations, 1):
        text += matrix(j, rel)
    for res in joins:
        text += join_block(res)
    return text + final_block(joins[-1] if joins else relations[0]) + closing(out_name)


def before_banner(text):
    """What a run shows up to the final block."""
    return text[: text.index(BANNER)]


# --- the output file ---------------------------------------------------------

def result_block(written_names, rows):
    """The separator line, the header line with the re-spaced names, and one
    line of comma-separated values per row."""
    return (b"\nresult(" + b", ".join(b(n) for n in written_names) + b")\n"
            + b"".join(b",".join(b(v) for v in row) + b"\n" for row in rows))


def result_file(input_bytes, header_line, rows):
    """The output file: the input's text and one line end, then the result
    block under `header_line` ("result(...)")."""
    return (read_as_text(input_bytes) + b"\n\n" + b(header_line) + b"\n"
            + b"".join(b",".join(b(v) for v in row) + b"\n" for row in rows))
