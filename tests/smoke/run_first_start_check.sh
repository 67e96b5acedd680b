#!/usr/bin/env bash
# A first start in a virtual display: the workspace window comes before the editor is built and
# is snapshotted, then closed with Escape through the X server; the program goes on, makes the
# default workspace, and quits through its normal path.
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
fresh_home "$work"

x_start "$exe" "$work"
x_wait_for 'name=Workspace Settings\.\.\.' || x_fail "the first-start window was not shown"
x_find '^0 StandaloneFilterWindow ' > /dev/null && x_fail "the main window came before the first-start window was answered"
x_snapshot "$work/first-start.png"
x_escape_window 'name=Workspace Settings\.\.\.'
x_wait_for '^0 StandaloneFilterWindow ' || x_fail "the editor was not built after the first-start window"
x_wait_for 'name=Workspace Settings\.\.\.' gone || x_fail "Escape did not close the first-start window"
x_snapshot "$work/main-window.png"
x_quit
[ -d "$HOME/Documents/Corvane Audio/Workspace/OrvoEdit/Banks" ] || { echo "the default workspace was not made"; exit 1; }

echo "first-start check passed: window drawn ($(stat -c %s "$work/first-start.png") bytes)"
