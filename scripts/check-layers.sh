#!/usr/bin/env bash
# Fails when a file of src/ includes a file of a higher layer. The layers, lowest first, are in
# docs/DEVELOPING.md ("The layers"); a folder may include its own layer and those below, and an
# upper layer reaches a lower one through the seams ProgramWiring installs.
# An include "x" is looked for as the compiler does: beside the including file, then in src/ (the
# one include folder of the program's targets). What resolves to neither (JUCE, the generated
# headers) is not the program's and is not checked.
#   --list  also prints the includes the exceptions below let through (exit status unchanged).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
list_exceptions=0
[ "${1:-}" = --list ] && list_exceptions=1

# folder (below src/) -> layer number and name. A folder not listed is an error: a new folder
# takes its place in the table (here and in docs/DEVELOPING.md) when it is made.
layers='
0 platform  platform OrvoJuce.h
1 engine    engine
2 settings  config
3 library   library
4 ports     device/ports
5 protocol  device/protocol
6 link      device/link
7 document  document
8 presets   presets
9 uiframe   uiframe widgets mdi
10 views    editor grid controlstrip dialogs tools manager
11 app      app
'

# Includes allowed against the rule until a seam cuts them (none today): "file include reason",
# one per line. The file and the include may end in * (any rest of the path).
exceptions='
'

find src -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.c' -o -name '*.inc' \) | sort > /tmp/check-layers.$$.files
trap 'rm -f /tmp/check-layers.$$.*' EXIT
grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' $(cat /tmp/check-layers.$$.files) > /tmp/check-layers.$$.includes || true

awk -v layers="$layers" -v exceptions="$exceptions" -v listing="$list_exceptions" \
    -v filelist="/tmp/check-layers.$$.files" '
function layer_of(path,    rest, best, f) {
  # The longest listed folder that holds the path.
  rest = substr(path, 5); best = ""
  for (f in folder_layer)
    if ((rest == f || index(rest, f "/") == 1) && length(f) > length(best)) best = f
  return best == "" ? -1 : folder_layer[best]
}
function normalise(path,    n, parts, out, i, k) {
  n = split(path, parts, "/"); k = 0
  for (i = 1; i <= n; i++) {
    if (parts[i] == "." || parts[i] == "") continue
    if (parts[i] == "..") { if (k > 0) k--; continue }
    out[++k] = parts[i]
  }
  path = ""
  for (i = 1; i <= k; i++) path = path (i > 1 ? "/" : "") out[i]
  return path
}
function glob_match(pattern, text) {
  if (substr(pattern, length(pattern)) == "*")
    return index(text, substr(pattern, 1, length(pattern) - 1)) == 1
  return pattern == text
}
BEGIN {
  n = split(layers, lines, "\n")
  for (i = 1; i <= n; i++) {
    m = split(lines[i], w, " ")
    if (m < 3) continue
    layer_name[w[1]] = w[2]
    if (w[1] + 0 > top) top = w[1] + 0
    for (j = 3; j <= m; j++) folder_layer[w[j]] = w[1] + 0
  }
  order = ""
  for (i = 0; i <= top; i++) order = order (i ? " < " : "") layer_name[i]
  n = split(exceptions, lines, "\n"); nex = 0
  for (i = 1; i <= n; i++) {
    if (lines[i] ~ /^[[:space:]]*(#|$)/) continue
    m = split(lines[i], w, " ")
    nex++; ex_file[nex] = w[1]; ex_inc[nex] = w[2]; ex_used[nex] = 0
    reason = ""; for (j = 3; j <= m; j++) reason = reason (j > 3 ? " " : "") w[j]
    ex_reason[nex] = reason
  }
  while ((getline f < filelist) > 0) exists[f] = 1
  bad = 0; allowed = 0; unmapped = 0
}
{
  # file:line:#include "x"
  file = $0; sub(/:.*/, "", file)
  line = $0; sub(/^[^:]*:/, "", line); lineno = line; sub(/:.*/, "", lineno)
  inc = $0; sub(/^[^"]*"/, "", inc); sub(/".*/, "", inc)
  dir = file; sub(/\/[^\/]*$/, "", dir)
  target = ""
  if (normalise(dir "/" inc) in exists) target = normalise(dir "/" inc)
  else if (normalise("src/" inc) in exists) target = normalise("src/" inc)
  if (target == "") next
  from = layer_of(file); to = layer_of(target)
  if (from < 0 && !(file in told)) { print file ": its folder has no layer (add it to the table)"; told[file] = 1; unmapped++ }
  if (to < 0 && !(target in told)) { print target ": its folder has no layer (add it to the table)"; told[target] = 1; unmapped++ }
  if (from < 0 || to < 0 || to <= from) next
  for (e = 1; e <= nex; e++)
    if (glob_match(ex_file[e], file) && glob_match(ex_inc[e], target)) {
      ex_used[e]++; allowed++
      if (listing) print "allowed: " file ":" lineno " includes \"" inc "\" (" layer_name[to] ") from " layer_name[from] ": " ex_reason[e]
      next
    }
  bad++
  print file ":" lineno ": includes \"" inc "\" (" target ", layer " layer_name[to] ") from layer " layer_name[from] \
        ": a file of the layer " layer_name[from] " includes only its own layer and those below (" order ")"
}
END {
  for (e = 1; e <= nex; e++)
    if (!ex_used[e]) { print "exception no longer needed, remove it: " ex_file[e] " " ex_inc[e]; bad++ }
  if (bad || unmapped) {
    print bad " include(s) against the layers; " allowed " let through by the listed exceptions" > "/dev/stderr"
    exit 1
  }
  print "layers: every include runs downwards (" order "); " allowed " let through by " nex " listed exception(s)"
}' /tmp/check-layers.$$.includes
