#!/usr/bin/env bash
# Writes the list of the classic calls that exist, read from the headers, as
# Markdown on stdout; docs/classic-calls.md is its output, and a test fails
# when that file is not what this script writes now.
#   scripts/classic-calls.sh > docs/classic-calls.md
set -euo pipefail
cd "$(dirname "$0")/.."

# Functions declared at the start of a line: a return type, then the name
# (words beginning with a capital letter) and its parameter list; and Catch,
# a macro over setjmp.
functions() {
  sed -n -E '/^typedef /d; s/^#define (Catch)\(.*/\1/p; s/^(inline |constexpr )?[A-Za-z_][A-Za-z0-9_ *&:<>]*[ *&](WINAPI |CALLBACK )?([A-Z][A-Za-z0-9_]*|_[lh][a-z]+|lstr[a-z]+|wv?sprintf|hmemcpy)\(.*/\3/p' "$1" |
    LC_ALL=C sort -u
}
# The framework headers outside the platform's own namespace.
public_part() {
  awk '/^namespace corvane/ { inside = 1 } !inside { print } inside && /^} \/\/ namespace/ { inside = 0 }' "$1"
}
# Classes and structs of a framework header, with the collections its macros declare.
classes() {
  public_part "$1" |
    sed -n -E 's/^(class|struct) ([A-Z][A-Za-z0-9_]*)( : [^{]*)? \{.*/\2/p; s/^AFX_DECLARE_[A-Z_]+\((C[A-Za-z0-9_]*),.*/\1/p' |
    LC_ALL=C sort -u
}
# The framework's global functions (Afx..., and data exchange DDX_..., DDV_...).
afx_functions() {
  public_part "$1" |
    sed -n -E 's/^(\[\[noreturn\]\] )?(inline )?[A-Za-z_][A-Za-z0-9_ *&:<>]*[ *&]((Afx|DDX_|DDV_)[A-Za-z0-9_]*)\(.*/\3/p' |
    LC_ALL=C sort -u
}
# One Markdown paragraph: the names in backticks, comma-separated.
paragraph() {
  awk 'BEGIN { line = "" } { line = line (NR > 1 ? ", " : "") "`" $0 "`" } END { print line "." }'
}

cat <<'HEAD'
# The classic calls that exist

Generated from the headers by `scripts/classic-calls.sh`; do not edit by hand.
A call missing here is not part of the platform (yet). Every program includes
`windows.h` for the API and `afxwin.h` for the framework.

HEAD

for header in platform/include/win16/types.h platform/include/win16/kernel.h platform/include/win16/gdi.h \
              platform/include/win16/user.h platform/include/win16/dialogs.h \
              platform/include/ctl3d.h; do
  names=$(functions "$header")
  echo "## $(basename "$header") ($(echo "$names" | wc -l) functions)"
  echo
  echo "$names" | paragraph | fold -s -w 100 | sed 's/ *$//'
  echo
done

echo "## The framework's classes"
echo
for header in platform/include/afx.h platform/include/afxcoll.h platform/include/afxgeom.h platform/include/afxwin.h \
              platform/include/afxdlgs.h platform/include/afxext.h; do
  names=$(classes "$header")
  if [ -n "$names" ]; then
    echo "- $(basename "$header"): $(echo "$names" | paragraph)"
  fi
  names=$(afx_functions "$header")
  if [ -n "$names" ]; then
    echo "- $(basename "$header"), functions: $(echo "$names" | paragraph)"
  fi
done | fold -s -w 100 | sed -E 's/ *$//; 2,$ s/^([^-])/  \1/'
