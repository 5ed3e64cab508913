#!/bin/sh
# Opens every dialog of each file headless, in the flat and the 3D look, and
# checks that it came up whole: the program ends well and the window tree
# holds the dialog with as many controls as the listing counts.
#   every_dialog.sh DLGVIEW WORK_DIR FILE...
set -u
export LC_ALL=C # captions are in the Western code page, not UTF-8
dlgview=$1
work=$2
shift 2
mkdir -p "$work"
printf 'wait\ntree tree.json\nquit\n' >"$work/script.txt"
passed=0
failed=0
for file in "$@"; do
  listing=$("$dlgview" --headless "$file" 2>/dev/null) || { echo "cannot list $file"; failed=$((failed + 1)); continue; }
  echo "$listing" | grep '^DIALOG ' >"$work/dialogs.txt"
  while read -r _ name rest; do
    controls=$(echo "$rest" | sed -n 's/.*"  \([0-9]*\) control.*/\1/p')
    for look in --flat --3d; do
      rm -f "$work/tree.json"
      if (cd "$work" && "$dlgview" --headless --script script.txt $look "$file" "$name" 2>"$work/err.txt"); then
        made=$(grep -c '"class"' "$work/tree.json" 2>/dev/null)
        if [ "$made" -gt "$controls" ]; then
          passed=$((passed + 1))
        else
          echo "FAIL $file $name $look: $made windows for $controls controls"
          failed=$((failed + 1))
        fi
      else
        echo "FAIL $file $name $look: $(cat "$work/err.txt")"
        failed=$((failed + 1))
      fi
    done
  done <"$work/dialogs.txt"
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
