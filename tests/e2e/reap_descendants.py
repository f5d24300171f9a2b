#!/usr/bin/env python3
"""Runs a command as a child subreaper and reports how every descendant called favolino ended.

A desktop starts programs the way `gio launch` and `gio open` do: the launcher spawns the
program and exits, so the program is nobody's child that a test could wait for. Run as a
subreaper, this script adopts such orphans and can reap them, printing one line
"favolino <pid> <status> <seconds>" for each favolino process as it ends (status -N: killed
by signal N; seconds since the command started).

    reap_descendants.py SECONDS command [argument...]

It returns when no descendant is left, or after SECONDS with status 124, leaving what still
runs (listed as "running <pid> <name>") to the caller.
"""
import ctypes
import os
import subprocess
import sys
import time

PR_SET_CHILD_SUBREAPER = 36


def name_of(pid):
    try:
        with open(f"/proc/{pid}/comm", encoding="utf-8") as comm:
            return comm.read().strip()
    except OSError:
        return "?"


def descendants():
    me = str(os.getpid())
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat", encoding="utf-8") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if fields[1] == me:
            found.append(int(entry))
    return found


def main():
    timeout = float(sys.argv[1])
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        print("cannot become a subreaper", file=sys.stderr)
        return 2
    subprocess.Popen(sys.argv[2:])  # reaped below like every other descendant
    start = time.monotonic()
    deadline = start + timeout
    while time.monotonic() < deadline:
        try:
            info = os.waitid(os.P_ALL, 0, os.WEXITED | os.WNOHANG | os.WNOWAIT)
        except ChildProcessError:
            return 0
        if info is None:
            time.sleep(0.05)
            continue
        name = name_of(info.si_pid)
        os.waitpid(info.si_pid, 0)
        if name == "favolino":
            status = info.si_status if info.si_code == os.CLD_EXITED else -info.si_status
            seconds = time.monotonic() - start
            print(f"favolino {info.si_pid} {status} {seconds:.1f}", flush=True)
    for pid in descendants():
        print(f"running {pid} {name_of(pid)}", flush=True)
    return 124


if __name__ == "__main__":
    sys.exit(main())
