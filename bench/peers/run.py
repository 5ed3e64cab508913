#!/usr/bin/env python3
"""Runs bench_tabdlg beside its peers, interleaved, and prints the ratios.

    run.py BUILD PEERS_BUILD [ROUNDS]

Each round runs every benchmark of the comparison once in each program, ours
first, then Qt's, then GTK's, and then starts each whole process (a main window
and one dialog, then four) the same number of times, in turn. The figure of a
benchmark is its median over the rounds; a ratio is ours divided by the peer's
(below 1: we take less time). GTK needs DISPLAY (an X server such as Xvfb).
"""
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

BENCHMARKS = [
    ("create + first paint", "BM_ModalOpen/manual_time"),
    ("switch by click", "BM_SwitchByClick/manual_time"),
    ("switch by key", "BM_SwitchByCtrlTab/manual_time"),
] + [("scale cycle, %s tabs" % f"{t:,}", "BM_ScaleCycle/tabs:%d" % t) for t in (6, 60, 600, 5400)]

FILTER = ("^(BM_ModalOpen|BM_SwitchByClick|BM_SwitchByCtrlTab)/manual_time$"
          "|^BM_ScaleCycle/tabs:[0-9]+$")
SPAWNS = 10  # whole-process starts of each kind a round

# Our sample's menu commands: the modal dialog; then the modeless, modal,
# vertical and square ones opened one over the other (as bench_startup does).
ONE_DIALOG = "command 32768\nwait\nquit\n"
FOUR_DIALOGS = "command 32769\ncommand 32768\ncommand 32771\ncommand 32770\nwait\nquit\n"


def run_benchmarks(exe, env):
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run(
            [exe, "--benchmark_filter=" + FILTER, "--benchmark_min_time=0.2",
             "--benchmark_out=" + out.name, "--benchmark_out_format=json"],
            check=True, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        data = json.load(open(out.name))
    times = {}
    for b in data["benchmarks"]:
        if "error_occurred" in b and b["error_occurred"]:
            continue
        scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b["time_unit"]]
        times[b["name"]] = b["real_time"] * scale
    return times


def spawn_seconds(argv, env):
    start = time.perf_counter()
    subprocess.run(argv, check=True, env=env, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


def fmt(seconds):
    if seconds is None:
        return "-"
    if seconds >= 1e-3:
        return "%.2f ms" % (seconds * 1e3)
    return "%.0f us" % (seconds * 1e6)


def ratio(ours, theirs):
    if ours is None or theirs is None:
        return "-"
    return "%.2f" % (ours / theirs)


def main():
    build, peers_build = sys.argv[1], sys.argv[2]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    work = tempfile.mkdtemp(prefix="bench_peers_")
    one = os.path.join(work, "one.txt")
    four = os.path.join(work, "four.txt")
    open(one, "w").write(ONE_DIALOG)
    open(four, "w").write(FOUR_DIALOGS)
    env = dict(os.environ, XDG_CONFIG_HOME=work)
    sample = os.path.join(build, "sample", "crvn_sam")

    programs = {"ours": os.path.join(build, "bench", "bench_tabdlg")}
    processes = {"ours": [[sample, "--headless", "--script", one],
                          [sample, "--headless", "--script", four]]}
    for name in ("qt", "gtk"):
        exe = os.path.join(peers_build, "peer_" + name)
        if os.access(exe, os.X_OK) and (name != "gtk" or env.get("DISPLAY")):
            programs[name] = exe
            processes[name] = [[exe, "--process", "1"], [exe, "--process", "4"]]
        else:
            print("peer_%s is not built or has no display: left out" % name)

    samples = {p: {} for p in programs}
    for r in range(rounds):
        print("round %d of %d" % (r + 1, rounds), flush=True)
        for p, exe in programs.items():
            for name, t in run_benchmarks(exe, env).items():
                samples[p].setdefault(name, []).append(t)
        for _ in range(SPAWNS):
            for p, (argv_one, argv_four) in processes.items():
                samples[p].setdefault("process, one dialog", []).append(spawn_seconds(argv_one, env))
                samples[p].setdefault("process, four dialogs", []).append(
                    spawn_seconds(argv_four, env))

    def median(p, key):
        values = samples.get(p, {}).get(key)
        return statistics.median(values) if values else None

    rows = BENCHMARKS + [("process, one dialog", "process, one dialog"),
                         ("process, four dialogs", "process, four dialogs")]
    load = os.getloadavg()
    print()
    print("cores %d, load average %.1f %.1f %.1f, %d rounds, medians" %
          (os.cpu_count(), load[0], load[1], load[2], rounds))
    header = ("what", "ours", "Qt", "GTK", "ours / Qt", "ours / GTK")
    table = [header]
    for label, key in rows:
        ours, qt, gtk = median("ours", key), median("qt", key), median("gtk", key)
        table.append((label, fmt(ours), fmt(qt), fmt(gtk), ratio(ours, qt), ratio(ours, gtk)))
    widths = [max(len(row[i]) for row in table) for i in range(len(header))]
    for row in table:
        print("  ".join(cell.ljust(widths[i]) if i == 0 else cell.rjust(widths[i])
                        for i, cell in enumerate(row)))


if __name__ == "__main__":
    main()
