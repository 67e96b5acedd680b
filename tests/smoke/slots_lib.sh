# Helpers of the checks that compare a processor's slots with the manager's rows and their cache
# files, on top of smoke_lib.sh. The caller defines `fail` and sets `cache` to the bank's cache
# folder.

# row_xy index: "x y" inside the row of that index in the first view's list (the name column).
row_xy() {
  local found
  found=$(x_ask lists | grep -E -m 1 -- "^0 [0-9]+ .* index=$1 ") || { echo "the list shows no row $1" >&2; return 1; }
  awk '{ printf "%d %d\n", $3 + 60, $4 + $6 / 2 }' <<< "$found"
}
row_click() {
  local x y
  read -r x y <<< "$(row_xy "$1")" || fail "the list shows no row $1"
  x_click_at "$x" "$y"
  x_wait_answer lists "^0 [0-9]+ .* index=$1 selected=1 " > /dev/null || fail "a click on row $1 did not select it"
}
row_name() { x_ask lists | sed -n "s/^0 [0-9]* .* index=$1 .* name=\(.*\) file=.*\$/\1/p" | head -n 1; }
dismiss() {
  x_until x_seen "text=$1\.\.\.\. " gone -- x_click 'TextButton .* name=OK ' || fail "the alert \"$1\" stayed up"
}
# send_row_over from to name: row `from` (holding the preset `name`) copied over row `to` and
# sent with "Send Selected", its question answered Send and its words dismissed.
send_row_over() {
  row_click "$1"
  x_key ctrl+c
  row_click "$2"
  x_key ctrl+v
  x_wait_answer lists "^0 [0-9]+ .* index=$2 .*unsaved=1 name=$3 " > /dev/null || fail "Ctrl+V did not paste row $1 over row $2"
  row_click "$2"
  processor_command 'Send Selected' "$2"
  x_wait_for 'text=Send Selected Presets\.\.\.\. ' || fail "\"Send Selected\" did not ask first"
  x_until x_seen 'text=MIDI I/O\.\.\.\. Send Selected' -- x_click 'name=Send id=' || fail "the send ended without words"
  dismiss 'MIDI I/O'
}
# cache_file slot: bank A's cache file of that slot, known by the number it carries.
cache_file() {
  python3 - "$cache" "$1" <<'PYTHON'
import os, sys
want = int(sys.argv[2])
for name in sorted(os.listdir(sys.argv[1])):
    blob = open(os.path.join(sys.argv[1], name), "rb").read()
    if (len(blob) == 6487 and blob[6] * 128 + blob[7] == want) or (len(blob) == 2060 and (blob[7] | blob[8] << 4) == want):
        print(os.path.join(sys.argv[1], name))
        break
PYTHON
}
# same_preset a b: two preset dumps of one slot hold the same preset (a first-generation dump's
# data nibbles, a second-generation dump whole but for its checksums and slot bytes).
same_preset() {
  python3 - "$1" "$2" <<'PYTHON'
import sys
a, b = open(sys.argv[1], "rb").read(), open(sys.argv[2], "rb").read()
if len(a) == 2060:
    sys.exit(0 if a[9:2057] == b[9:2057] else 1)
def data(blob):
    out, start = bytearray(), 0
    while start < len(blob):
        end = blob.index(0xF7, start)
        out += blob[start + 8:end - 1]
        start = end + 1
    return out
sys.exit(0 if len(a) == len(b) and data(a) == data(b) else 1)
PYTHON
}
# preset_data file [k]: the data of a preset, without its frame or slot number, as hex: a preset
# file of either generation whole, or preset k (0-127) of a bank file of either generation.
preset_data() {
  python3 - "$1" "${2:-0}" <<'PYTHON'
import sys
blob, k = open(sys.argv[1], "rb").read(), int(sys.argv[2])
if len(blob) == 2060:
    data = blob[9:2057]
elif len(blob) == 262156:
    data = blob[9 + k * 2048:9 + (k + 1) * 2048]
elif len(blob) in (6487, 128 * 6487):
    data = blob[k * 6487 + 12:k * 6487 + 12 + 6464] if len(blob) > 6487 else blob[12:12 + 6464]
else:
    sys.exit("%s: %d bytes is no preset or bank of either generation" % (sys.argv[1], len(blob)))
print(data.hex())
PYTHON
}
