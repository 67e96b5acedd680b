#!/usr/bin/env bash
# The manager's toolbars with two views side by side, through the X server: the strip's manager
# button shows the manager, "View" > "New View..." > "Orvo-Edit Banks" opens a second view beside
# the first, and in the layout the window reports every toolbar lies inside its view's band and
# every item of a toolbar inside that toolbar, whole: a toolbar longer than its half of the
# window wraps its buttons onto another line rather than cutting them off.
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
source "$(dirname "$0")/editor_lib.sh"
start_on_bank "$exe" "$work" "$work/Wrap Bank.syx"
settings=$(find "$XDG_CONFIG_HOME" -name 'Orvo-Edit.settings' | head -n 1)
store_default_workspace "$settings"
banks="$HOME/Documents/Corvane Audio/Workspace/OrvoEdit/Banks"
mkdir -p "$banks"
make_bank "$banks/Wrap Bank B.syx" "Wrap B"

x_start "$exe" "$work"
x_wait_for 'name=OMButton|id=OMButton' || x_fail "the strip shows no manager button"
x_until x_seen 'AssetManagerComponent .* name=\.\./.*Wrap Bank\.syx ' -- x_click 'name=OMButton|id=OMButton' \
  || x_fail "the manager showed no view"
x_wait_mapped 'Orvo-Manage' || x_fail "the X server never showed the \"Orvo-Manage\" window"
x_until x_seen 'title=New View\.\.\.' -- x_click 'TextButton .* text=View ' || x_fail "\"View\" opened no menu with \"New View...\""
x_until x_seen 'title=Orvo-Edit Banks' -- x_choose 'title=New View\.\.\.' || x_fail "\"New View...\" lists no \"Orvo-Edit Banks\""
x_until x_seen 'AssetManagerComponent .* name=OrvoEdit/Banks ' -- x_choose 'title=Orvo-Edit Banks' || x_fail "no second view at the library's banks"
x_wait_for 'Wyn_ViewportToolbarButton .*name=SYNC_BUTTON ' || x_fail "the views show no toolbar buttons"
x_ask sync > /dev/null
x_snapshot "$work/manager-two-views.png"

# Each layout line: depth, class, x, y, width, height, then words. A component lies in the one
# of lower depth above it; a toolbar's items and a band's toolbars are checked against it.
faults=$(x_ask layout | awk '
  function inside(i, j) { return x[i] >= x[j] && y[i] >= y[j] && x[i] + w[i] <= x[j] + w[j] && y[i] + h[i] <= y[j] + h[j] }
  {
    d = $1; x[NR] = $3; y[NR] = $4; w[NR] = $5; h[NR] = $6; line[NR] = $0
    for (k in open) if (k + 0 >= d + 0) delete open[k]
    if ($2 == "ViewToolbar") { toolbars++; if (band != "" && ! inside(NR, band)) print "a toolbar leaves its band: " $0 }
    if ($2 == "Wyn_ViewportToolbarManager") band = NR
    if ((d - 1) in open && open[d - 1] != "" && line[open[d - 1]] ~ /^[0-9]+ ViewToolbar /) {
      items++
      if (! inside(NR, open[d - 1])) print "an item leaves its toolbar: " $0 " in " line[open[d - 1]]
    }
    open[d] = NR
  }
  END { if (toolbars < 2 || items < 10) print "too few toolbars or items to judge: " toolbars " toolbars, " items " items" }')
[ -z "$faults" ] || x_fail "with two views: $faults"
views=$(x_ask layout | grep -c ' AssetManagerComponent ' || true)
[ "$views" -ge 2 ] || x_fail "the manager shows $views views, not two"
x_stop
echo "the manager's toolbars with two views: every button whole inside its toolbar"
