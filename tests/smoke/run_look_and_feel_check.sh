#!/usr/bin/env bash
# The skin's look on the real windows, driven through the X server:
# - the main window's title bar carries the skin's main title style and, after the title, the
#   processor link's status line " - Status : Not Connected..." in the status colour (this machine
#   has no MIDI ports, so nothing connects);
# - the settings button's menu is drawn in the skin's menu colours;
# - "Application Settings..." chosen from it opens the settings dialog in the skin's look: its
#   title bar in the window title style, its text buttons grey glass.
# Both are checked on the program's own snapshots, pixel by pixel; the snapshots are kept.
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
source "$(dirname "$0")/editor_lib.sh"
fresh_home "$work"

# png_pixel file x y: "r g b a" of one pixel of an 8-bit RGBA or RGB PNG, as the program writes them.
png_pixel() {
  perl -MCompress::Zlib -e '
    use strict; use warnings;
    my ($file, $px, $py) = @ARGV;
    open my $in, "<", $file or die "cannot read $file\n"; binmode $in;
    my $png = do { local $/; <$in> }; close $in;
    my ($pos, $data, $w, $h, $type) = (8, "");
    while ($pos < length $png) {
      my ($len, $tag) = unpack ("NA4", substr ($png, $pos, 8));
      my $body = substr ($png, $pos + 8, $len);
      ($w, $h, undef, $type) = unpack ("NNCC", $body) if $tag eq "IHDR";
      $data .= $body if $tag eq "IDAT";
      $pos += 12 + $len;
    }
    my $bpp = $type == 6 ? 4 : 3;
    my $raw = uncompress ($data) // die "damaged picture data\n";
    my $stride = $w * $bpp;
    my @prev = (0) x $stride;
    my @row;
    for my $y (0 .. $py) {
      my $filter = ord substr ($raw, $y * ($stride + 1), 1);
      my @cur = unpack ("C*", substr ($raw, $y * ($stride + 1) + 1, $stride));
      for my $i (0 .. $stride - 1) {
        my $a = $i >= $bpp ? $cur[$i - $bpp] : 0;
        my $b = $prev[$i];
        my $c = $i >= $bpp ? $prev[$i - $bpp] : 0;
        my $add = $filter == 1 ? $a : $filter == 2 ? $b : $filter == 3 ? int (($a + $b) / 2)
                : $filter == 4 ? do { my $p = $a + $b - $c; my ($pa, $pb, $pc) = (abs ($p - $a), abs ($p - $b), abs ($p - $c));
                                      $pa <= $pb && $pa <= $pc ? $a : $pb <= $pc ? $b : $c } : 0;
        $cur[$i] = ($cur[$i] + $add) & 255;
      }
      @prev = @cur;
      @row = @cur;
    }
    my @p = @row[$px * $bpp .. $px * $bpp + $bpp - 1];
    push @p, 255 if $bpp == 3;
    print "@p\n";
  ' "$@"
}

# The snapshot's origin: the top left of the union of the program's top-level windows.
snapshot_origin() {
  x_ask layout | awk '$1 == 0 { if (n++ == 0 || $3 < x) x = $3; if (n == 1 || $4 < y) y = $4 } END { print x, y }'
}

# grey_glass "r g b a": true for an opaque grey (the three channels within 6 of each other).
is_grey() {
  awk '{ d1 = $1 - $2; d2 = $2 - $3; if (d1 < 0) d1 = -d1; if (d2 < 0) d2 = -d2; exit !($4 == 255 && d1 <= 6 && d2 <= 6) }' <<< "$1"
}

x_start "$exe" "$work"
x_wait_report 'status line "Status : Not Connected\.\.\."' || x_fail "the status line never said the processor is not connected"
# The window's status timer repaints the title bar: the next report after a sync names its message.
x_wait_report 'title bar message " - Status : Not Connected\.\.\."' \
  || x_fail "the title bar did not draw the status after its title"

# The splash leaves at the first movement of the mouse over the screen.
read -r wx wy ww wh < <(x_find '^0 StandaloneFilterWindow ' | awk '{ print $3, $4, $5, $6 }')
xdotool mousemove $((wx + ww / 2)) $((wy + wh - 40)) sleep 0.05 mousemove $((wx + ww / 2 + 5)) $((wy + wh - 40))
x_wait_for ' CustomSplash ' gone || x_fail "the splash stayed over the main window"
# The title bar lies inside the window's 4-pixel border.
ty=$((wy + 4))
read -r ox oy < <(snapshot_origin)
x_snapshot "$work/title-bar.png"

# The title bar's own gradient (dark, blue-grey) over its width, and the status in the accent
# colour somewhere in the 400 pixels after the title.
bar=$(png_pixel "$work/title-bar.png" $((wx - ox + ww - 200)) $((ty - oy + 12)))
read -r r g b a <<< "$bar"
[ "$a" = 255 ] && [ "$r" -lt 64 ] && [ "$b" -gt "$r" ] || x_fail "the title bar is not in the main title style: $bar"
amber=0
for x in $(seq 80 2 430); do
  for y in 8 10 12 14 16; do
    read -r r g b a <<< "$(png_pixel "$work/title-bar.png" $((wx - ox + x)) $((ty - oy + y)))"
    if [ "$r" -gt $((g + 30)) ] && [ "$g" -gt $((b + 30)) ]; then amber=1; break 2; fi
  done
done
[ "$amber" = 1 ] || x_fail "no status text in the status colour in the title bar"

# ---- the settings dialog ----
x_until x_seen 'title=Application Settings\.\.\.' -- x_click 'name=settingsButton|id=settingsButton' || x_fail "the settings menu shows no \"Application Settings...\""

# The menu in the skin's menu colours: the item under the pointer lit in the accent colour, the
# others on the menu's dark background.
read -r ix iy iw ih < <(x_find 'title=Application Settings\.\.\.' | awk '{ print $3, $4, $5, $6 }')
xdotool mousemove $((ix + iw / 2)) $((iy + ih / 2 - 3))
x_ask sync > /dev/null
xdotool mousemove $((ix + iw / 2)) $((iy + ih / 2))
x_ask sync > /dev/null
read -r ox oy < <(snapshot_origin)
x_snapshot "$work/menu.png"
lit=$(png_pixel "$work/menu.png" $((ix - ox + 4)) $((iy - oy + ih / 2)))
read -r r g b a <<< "$lit"
[ "$r" -gt $((g + 30)) ] && [ "$g" -gt $((b + 30)) ] || x_fail "the item under the pointer is not lit in the skin's accent: $lit"
read -r jx jy jw jh < <(x_find 'title=Reset Window Size\.\.\.' | awk '{ print $3, $4, $5, $6 }')
plain=$(png_pixel "$work/menu.png" $((jx - ox + 4)) $((jy - oy + jh / 2)))
read -r r g b a <<< "$plain"
[ "$r" -lt 64 ] && [ "$g" -lt 64 ] && [ "$b" -lt 64 ] || x_fail "a menu item is not on the skin's menu background: $plain"
xdotool key Return
x_ask sync > /dev/null
x_wait_for 'TabBarButton .* text=Mouse' || x_fail "the application settings did not open"
read -r ox oy < <(snapshot_origin)
x_snapshot "$work/settings-skinned.png"

dialog=$(x_ask layout | awk '$1 == 0 && $2 != "StandaloneFilterWindow" { print; exit }')
[ -n "$dialog" ] || x_fail "the settings dialog is not a window of its own"
read -r dx dy dw dh < <(awk '{ print $3, $4, $5, $6 }' <<< "$dialog")
top=$(png_pixel "$work/settings-skinned.png" $((dx - ox + 20)) $((dy - oy + 12)))
read -r r g b a <<< "$top"
[ "$r" -lt 64 ] && [ "$b" -gt "$r" ] || x_fail "the settings dialog's title bar is not in the window title style: $top"

button=$(x_ask layout | awk 'inDialog && $2 ~ /TextButton$/ { print; exit } $1 == 0 { inDialog = ($2 != "StandaloneFilterWindow") }')
[ -n "$button" ] || x_fail "the settings dialog shows no text button"
read -r bx by bw bh < <(awk '{ print $3, $4, $5, $6 }' <<< "$button")
glass=$(png_pixel "$work/settings-skinned.png" $((bx - ox + 6)) $((by - oy + bh / 2)))
is_grey "$glass" || x_fail "a text button of the settings dialog is not grey glass: $glass"

x_until x_seen 'TabBarButton .* text=Mouse' gone -- x_key Escape || x_fail "Escape did not close the application settings"
x_quit

echo "look-and-feel check passed: the title bar shows the status in the skin's style, the menu and the settings dialog are skinned; snapshots $work/title-bar.png, $work/settings-skinned.png"
