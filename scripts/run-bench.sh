#!/usr/bin/env bash
# Runs every benchmark executable the build produced, five repetitions each,
# prints their medians, keeps the JSON of each in <build>/bench/results/ and
# ends with the budgets, each met or missed (read from those medians).
set -euo pipefail
build=${1:-build}
out="$build/bench/results"
mkdir -p "$out"
echo "cores: $(nproc)"
found=0
for b in "$build"/bench/bench_*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  found=1
  name=$(basename "$b")
  "$b" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_out="$out/$name.json" --benchmark_out_format=json
done
if [ $found -eq 0 ]; then
  echo "No benchmarks are built yet."
  exit 0
fi
if ! command -v python3 > /dev/null; then
  echo "python3 is missing: the budgets are not checked."
  exit 0
fi

python3 - "$out" << 'EOF'
import glob, json, os, sys

medians = {}
for path in glob.glob(os.path.join(sys.argv[1], "*.json")):
    with open(path) as f:
        for b in json.load(f)["benchmarks"]:
            if b.get("aggregate_name") == "median":
                medians[b["run_name"]] = b

def value(run, key):
    b = medians.get(run)
    if b is None:
        return None
    if key == "time":  # in seconds
        scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b["time_unit"]]
        return b["real_time"] * scale
    return b.get(key)

rows = []
def budget(what, got, limit, fmt, ok):
    if got is None or limit is None:
        rows.append((what, "not measured", "", "-"))
    else:
        rows.append((what, fmt(got), fmt(limit), "met" if ok(got, limit) else "MISSED"))

ms = lambda s: "%.3f ms" % (s * 1e3)
ratio = lambda r: "%.2f" % r

for run in ("BM_FillRectFullScreen", "BM_BitBltSrcCopyFullScreen"):
    budget(run + " memcpy_ratio", value(run, "memcpy_ratio"), 0.5, ratio, lambda g, l: g >= l)
budget("BM_FillRectFullScreen memset_ratio", value("BM_FillRectFullScreen", "memset_ratio"), 0.8,
       ratio, lambda g, l: g >= l)

for op in ("BM_CreateDestroy", "BM_GetDlgItem", "BM_ZOrder", "BM_EnumChildWindows",
           "BM_GetWindowNext"):
    small, large = value(op + "/1000", "per_window"), value(op + "/60000", "per_window")
    budget(op + " per window, 60,000 / 1,000", large / small if small and large else None,
           2.0, ratio, lambda g, l: g <= l)

for run, counter, sizes in (("BM_KeyTypedIntoEdit", "per_key", ("100", "20000")),
                            ("BM_ModelessDialogOpened", "per_dialog", ("10", "1000"))):
    small, large = value(run + "/" + sizes[0], counter), value(run + "/" + sizes[1], counter)
    budget("%s %s, %s / %s" % (run, counter, sizes[1], sizes[0]),
           large / small if small and large else None, 2.0, ratio, lambda g, l: g <= l)

small = value("BM_ScaleCycle/tabs:60", "per_tab")
large = value("BM_ScaleCycle/tabs:5400", "per_tab")
budget("BM_ScaleCycle per tab, 5,400 / 60", large / small if small and large else None,
       1.3, ratio, lambda g, l: g <= l)
small = value("BM_ScaleSwitch/tabs:6", "time")
large = value("BM_ScaleSwitch/tabs:5400", "time")
budget("BM_ScaleSwitch, 5,400 / 6 tabs", large / small if small and large else None,
       3.0, ratio, lambda g, l: g <= l)

for run in ("BM_SwitchByClick/manual_time", "BM_SwitchByCtrlTab/manual_time"):
    budget(run, value(run, "time"), 0.3e-3, ms, lambda g, l: g < l)
    touched, allowed = value(run, "touched"), value(run, "allowed")
    budget(run + " pixels touched / allowed", touched / allowed if touched and allowed else None,
           1.0, ratio, lambda g, l: g <= l)
    budget(run + " pixels outside", value(run, "outside"), 0, lambda n: "%d" % n,
           lambda g, l: g <= l)

budget("BM_ModalOpen", value("BM_ModalOpen/manual_time", "time"), 5e-3, ms, lambda g, l: g < l)
budget("BM_StartToFirstFrameAndOut", value("BM_StartToFirstFrameAndOut/real_time", "time"),
       0.150, ms, lambda g, l: g < l)
budget("BM_FourDialogsOpen peak RSS", value("BM_FourDialogsOpen/real_time", "peak_rss_MB"), 40.0,
       lambda mb: "%.1f MB" % mb, lambda g, l: g < l)

width = max(len(r[0]) for r in rows)
print()
print("%-*s  %14s  %12s  %s" % (width, "budget (medians)", "measured", "limit", ""))
for r in rows:
    print("%-*s  %14s  %12s  %s" % (width, r[0], r[1], r[2], r[3]))
EOF
