#!/usr/bin/env python3
"""CPU time of Vorlek.exe and of every Sarvik.exe worker, read from Linux, around a command that
drives a save run under Wine:  transfer_cpu_meter.py COMMAND [ARGS...]

Wine cannot tell one Windows process the CPU time of another: GetProcessTimes on another
process's handle answers with the caller's own user and kernel times. So the figures come from
the Linux side. The meter makes itself the child subreaper, so that every Wine process the
command starts (Wine forks twice) becomes its child; a worker's CPU time is then exact, taken
from wait4's resource usage when the meter reaps it. Vorlek lives on past the run, so its time is
read from /proc at the command's "run-start" and "run-end" lines. Prints one line per program
and one per worker; the command's own lines are passed through."""
import ctypes
import os
import subprocess
import sys
import threading
import time

PR_SET_CHILD_SUBREAPER = 36
TICKS = os.sysconf("SC_CLK_TCK")


def own_children_named(name):
    me = os.getpid()
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        comm = stat[stat.index("(") + 1:stat.rindex(")")]
        fields = stat[stat.rindex(")") + 2:].split()
        if comm == name and int(fields[1]) == me:
            found.append(int(entry))
    return found


def cpu_seconds(pid):
    """User + system time of a whole process (all its threads, the ended ones included)."""
    with open(f"/proc/{pid}/stat") as f:
        stat = f.read()
    fields = stat[stat.rindex(")") + 2:].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def start_seconds(pid):
    """Start of a process on the boot-time clock."""
    with open(f"/proc/{pid}/stat") as f:
        stat = f.read()
    return int(stat[stat.rindex(")") + 2:].split()[19]) / TICKS


def comm_of(pid):
    try:
        with open(f"/proc/{pid}/comm") as f:
            return f.read().strip()
    except OSError:
        return ""


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    if ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        print("transfer-cpu: cannot become the child subreaper", file=sys.stderr)
        return 1

    marks = {}  # "run-start"/"run-end" -> (boot-time clock, Vorlek's CPU seconds)
    command = subprocess.Popen(sys.argv[1:], stdout=subprocess.PIPE, text=True, errors="replace")

    def read_lines():
        for line in command.stdout:
            word = line.strip()
            if word in ("start-up-only", "start-up-only-end"):
                marks[word] = (time.clock_gettime(time.CLOCK_BOOTTIME), 0.0)
            elif word in ("run-start", "run-end"):
                vorlek = own_children_named("Vorlek.exe")
                if len(vorlek) == 1:
                    marks[word] = (time.clock_gettime(time.CLOCK_BOOTTIME), cpu_seconds(vorlek[0]))
                else:
                    print(f"transfer-cpu: {len(vorlek)} Vorlek.exe processes at {word}", flush=True)
            else:
                print(line, end="", flush=True)

    reader = threading.Thread(target=read_lines)
    reader.start()

    workers = []  # (start, end, cpu) per Sarvik.exe
    status = None
    while status is None or reader.is_alive():
        try:
            info = os.waitid(os.P_ALL, 0, os.WEXITED | os.WNOHANG | os.WNOWAIT)
        except ChildProcessError:
            info = None
        if info is None or info.si_pid == 0:
            time.sleep(0.01)
            if status is None and command.poll() is not None:
                status = command.returncode
            continue
        pid = info.si_pid
        name = comm_of(pid)
        started = start_seconds(pid) if name == "Sarvik.exe" else 0.0
        ended = time.clock_gettime(time.CLOCK_BOOTTIME)
        _, code, usage = os.wait4(pid, 0)
        if pid == command.pid:
            status = os.waitstatus_to_exitcode(code)
            command.returncode = status
        if name == "Sarvik.exe":
            workers.append((started, ended, usage.ru_utime + usage.ru_stime))

    if status != 0:
        return status
    if "run-start" not in marks or "run-end" not in marks:
        print("transfer-cpu: the run's marks are missing")
        return 1
    (begin, cpu_begin), (end, cpu_end) = marks["run-start"], marks["run-end"]
    # Start times have the clock tick's resolution; the marks are exact.
    run = [w for w in workers if begin - 0.05 <= w[0] <= end]
    wall = end - begin
    cpu = cpu_end - cpu_begin
    print(f"Vorlek.exe  cpu={cpu:.3f}s wall={wall:.3f}s ratio={100 * cpu / wall:.2f}%")
    worker_cpu = sum(w[2] for w in run)
    worker_wall = sum(w[1] - w[0] for w in run)
    print(f"Sarvik.exe  cpu={worker_cpu:.3f}s wall={worker_wall:.3f}s "
          f"ratio={100 * worker_cpu / worker_wall if worker_wall else 0:.2f}% ({len(run)} workers together)")
    for number, (started, ended, used) in enumerate(run, 1):
        print(f"  worker {number:2}  cpu={used:.3f}s wall={ended - started:.3f}s ratio={100 * used / (ended - started):.2f}%")
    if "start-up-only" in marks and "start-up-only-end" in marks:
        first, last = marks["start-up-only"][0], marks["start-up-only-end"][0]
        bare = [w for w in workers if first - 0.05 <= w[0] <= last]
        if bare and run:
            start_up = sum(w[2] for w in bare) / len(bare)
            waiting = worker_cpu - start_up * len(run)
            print(f"Sarvik.exe start-up alone  cpu={start_up:.3f}s per worker ({len(bare)} workers without argument)")
            print(f"Sarvik.exe past start-up   cpu={waiting:.3f}s wall={worker_wall:.3f}s "
                  f"ratio={100 * waiting / worker_wall:.2f}%")
    return 0


if __name__ == "__main__":
    sys.exit(main())
