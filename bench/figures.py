"""What the benchmark reads of its tools, written once for measure.py and
export.py: natjoin's instructions from callgrind, a process's peak resident
memory and page faults from GNU time, and the CSV column name of an attribute
that gen.py writes and measure.py reads back."""

import os
import shutil
import subprocess
import tempfile

TIME = "/usr/bin/time"


def instructions(argv):
    """Instructions of one run under callgrind, as (busiest thread, all
    threads): natjoin prints its console report on a second thread. None
    without valgrind."""
    if shutil.which("valgrind") is None:
        return None
    with tempfile.TemporaryDirectory() as d:
        subprocess.run(["valgrind", "--tool=callgrind", "--separate-threads=yes",
                        "--callgrind-out-file=" + d + "/cg"] + argv,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        per_thread = []
        for name in os.listdir(d):
            with open(os.path.join(d, name)) as f:
                for line in f:
                    if line.startswith("summary:"):
                        per_thread.append(int(line.split()[1]))
                        break
    if not per_thread:
        return None
    return max(per_thread), sum(per_thread)


def time_argv(out_path, time=TIME):
    """The words that run a command under GNU time, which writes its peak
    resident memory (KB) and page faults to `out_path`."""
    return [time, "-f", "%M %R", "-o", out_path]


def read_time(out_path):
    """(peak resident memory in KB, page faults), as `time_argv` wrote them."""
    with open(out_path) as f:
        kb, faults = f.read().split()[-2:]
    return int(kb), int(faults)


def csv_name(name, typ):
    """The CSV column of the attribute `name typ`: `dept_int`, `name_char10`.
    Two columns share a name exactly when natjoin sees the same attribute."""
    return name + "_" + typ.replace("(", "").replace(")", "")
