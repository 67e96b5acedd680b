#!/usr/bin/env bash
# No key acts through a control that shows no ring, and Return and Escape mean one thing in a
# window, through the X server against the simulated processor (quartz or granite):
# - every window opened here (the first-start window, the editor with the strip, the tuner, the
#   grid and the amp's page, the modifier dialog, the manager, each page of "Application
#   Settings...", "Tempo...", the question "Changing Editor Source...") holds no control that
#   can take the keyboard and draws nothing when it does (the check channel's `unseen`, which
#   walks each window's live components);
# - a click on the preset display's menu arrow (the menu closed again) or on MUTE, then Return
#   with the pointer on the editor: no menu, MUTE as it was;
# - "Changing Editor Source..." with its tick box clicked, then Return: Cancel (the preset and its
#   edit kept);
# - the Tempo dialog's combo box ringed, Return then Escape: the list opens and closes, the dialog
#   stays, and the processor receives no tempo tap;
# - the firmware chooser, a click in its file box, then Escape: the chooser closes.
#   run_keyboard_focus_check.sh <Orvo-Edit-SimulatedProcessor> <work folder> quartz|granite
set -euo pipefail
exe="$1"
work="$2"
kind="$3"
source "$(dirname "$0")/smoke_lib.sh"
source "$(dirname "$0")/editor_lib.sh"
fresh_home "$work"
export ORVO_SIMULATED_PROCESSOR="$kind"
line="status line \"Status : Kestrix : ${kind^}"

fail() {
  echo "keyboard focus check ($kind): $*"
  x_snapshot "$work/keyboard-focus-failed.png" || true
  x_fail "the windows shown:"
}

# no_unseen what pattern name: with the pointer on the window the layout pattern finds and the
# keyboard handed to the window of that name, the controls that hold the keyboard unseen there
# (the check channel's walk of the window's live components); fails naming them.
no_unseen() {
  local what="$1" window answer=""
  window=$(x_find "^0 .*$2") || fail "$what is not shown"
  # shellcheck disable=SC2046
  xdotool mousemove $(awk '{ printf "%d %d\n", $3 + $5 / 2, $4 + 8 }' <<< "$window")
  x_ask sync > /dev/null
  x_wait_answer "unseen $3" '^(none$|[^ ]+ -?[0-9]+ -?[0-9]+ )' > /dev/null || fail "$what never held the keyboard"
  answer=$(x_ask "unseen $3") || fail "no answer about $what"
  [ "$answer" = none ] || fail "$what holds the keyboard unseen in:
$answer"
}

main_window='StandaloneFilterWindow '
# escape_closes pattern: Escape, with the pointer on the top of the window the pattern finds
# (keys go to the window under it), until the window has gone, whichever of its controls holds
# the keyboard.
escape_once() {
  local window
  window=$(x_find "^0 .*$1") || return 0
  # shellcheck disable=SC2046
  xdotool mousemove $(awk '{ printf "%d %d\n", $3 + $5 / 2, $4 + 8 }' <<< "$window")
  x_ask sync > /dev/null
  x_key Escape
}
escape_closes() {
  x_until x_seen "^0 .*$1" gone -- escape_once "$1"
}
menu_up() { x_seen '^0 juce::PopupMenu::HelperClasses::MenuWindow '; }
on_state() { x_find "name=$1 " | sed -n 's/.* on=\([01]\).*/\1/p'; }
# Return to the main window, the pointer on the strip away from any control.
return_on_editor() {
  local window
  window=$(x_find "^0 .*$main_window") || fail "the main window is not shown"
  # shellcheck disable=SC2046
  xdotool mousemove $(awk '{ printf "%d %d\n", $3 + 20, $4 + 40 }' <<< "$window")
  x_ask sync > /dev/null
  x_key Return
  x_ask sync > /dev/null
}

# 1. The first-start window: its controls ring when they hold the keyboard (drawn before the
# skin is read).
x_start "$exe" "$work/first-start"
x_wait_answer layout 'id=save ' > /dev/null || fail "no first-start window"
x_until x_seen "id=$kind .*on=1" -- x_click "id=$kind" || fail "the $kind choice did not light"
no_unseen "the first-start window" 'name=Workspace Settings' 'Workspace Settings'
x_save_workspace || fail "the first-start window stayed up"
x_wait_answer report "$line" > /dev/null || fail "the processor never answered"
x_quit || exit 1

x_start "$exe" "$work"
x_wait_answer report "$line" > /dev/null || fail "the processor never answered"
x_past_load_error
# The processor becomes the source: the editor shows its preset (an amp in the first cell).
x_until x_seen 'title=Kestrix$' -- x_click 'name=SOURCE ' || fail "SOURCE opened no menu with the processor"
x_pick 'title=Kestrix$' || fail "no Kestrix source in the menu"
x_wait_report 'preset source 2, preset 1 "Sim 1", engine blocks \[106' || fail "the processor's preset is not shown"

# 2. The editor with the tuner shown and the amp's page: nothing holds the keyboard unseen.
x_until x_seen 'name=muteButton ' -- x_click 'name=tunerButton ' || fail "TUNER showed no tuner panel"
x_until x_seen 'name=DISTORT_DRIVE' -- x_click 'name=AMP 1' || fail "the amp's page did not open"
x_find 'name=effectsDisplayDropdownUpButton ' > /dev/null || fail "the amp's page shows no list arrows"
no_unseen "the editor" "$main_window" Orvo-Edit

# The modifier dialog, from a right-click on the amp's drive knob (both generations have one).
overlay=$(x_ask layout | grep -A 4 'KestrixKnob .* name=DISTORT_DRIVE ' | grep -m 1 'KestrixKnobRotaryOverlay') \
  || fail "the amp's drive knob has no overlay"
# shellcheck disable=SC2046
x_click_at $(awk '{ printf "%d %d\n", $3 + $5 / 2, $4 + $6 / 2 }' <<< "$overlay") 3
x_wait_for '^0 .*name=Parameter Modifier\.\.\.' || fail "a right-click on the drive knob opened no modifier dialog"
x_wait_mapped 'Parameter Modifier' || fail "the modifier dialog's window is not shown"
no_unseen "the modifier dialog" 'name=Parameter Modifier\.\.\.' 'Parameter Modifier'
escape_closes 'name=Parameter Modifier\.\.\.' || fail "Escape did not close the modifier dialog"

# 3. The menu arrow, then MUTE, each clicked and then Return on the editor: nothing happens.
x_until menu_up -- x_click 'name=presetMenu ' || fail "the menu arrow opened no menu"
close_menus
return_on_editor
! menu_up || fail "Return after a click on the menu arrow opened the bank menu again"
muted=$(on_state muteButton)
x_until x_seen "name=muteButton .*on=$((1 - muted))" -- x_click 'name=muteButton ' || fail "a click on MUTE did not switch it"
return_on_editor
[ "$(on_state muteButton)" = $((1 - muted)) ] || fail "Return after a click on MUTE switched it back"
x_until x_seen "name=muteButton .*on=$muted" -- x_click 'name=muteButton ' || fail "a second click on MUTE did not switch it back"

# The tuner hidden again: the knob turned below is the amp's, not the tuner's reference.
x_until x_seen 'name=muteButton ' gone -- x_click 'name=tunerButton ' || fail "TUNER did not hide the tuner panel"

# 4. An edit, then preset up: "Changing Editor Source..." with its box clicked, then Return, is
# Cancel: the preset and its edit stay.
turn_knob
x_wait_report ', edited 1' || fail "the knob turn did not edit the preset"
before=$(x_ask report | sed -n 's/.*\(preset source [0-9]*, preset [0-9]* "[^"]*"\).*/\1/p')
x_until x_seen 'AlertWindow .* name=Changing Editor Source\.\.\.' -- x_click 'name=presetUpButton ' \
  || fail "preset up asked nothing about the edit"
no_unseen "the question" 'AlertWindow .* name=Changing Editor Source' 'Changing Editor Source'
x_until x_seen 'TickBox .* on=1' -- x_click 'TickBox .* text=Don' || fail "the question's box did not tick"
return_in 'Changing Editor Source' || fail "Return with the box clicked did not answer the question"
x_wait_report ', edited 1' || fail "Return on the question dropped the edit"
[ "$(x_ask report | sed -n 's/.*\(preset source [0-9]*, preset [0-9]* "[^"]*"\).*/\1/p')" = "$before" ] \
  || fail "Return on the question left the preset ($before): $(x_ask report | grep 'preset source')"

# 5. The manager and "Application Settings...".
x_until x_wait_mapped 'Orvo-Manage' -- x_click 'name=OMButton|id=OMButton' || fail "the manager did not open"
no_unseen "the manager" 'name=Orvo-Manage' Orvo-Manage
x_ask utilities 5 > /dev/null
x_wait_for '^0 .*name=Application Settings' || fail "\"Application Settings...\" did not open"
# Each page: a page's controls are made when it is first shown.
pages=$(x_ask layout | awk '/^0 / { inside = ($0 ~ /name=Application Settings/) }
                            inside && /TabBarButton / { sub(/.* name=/, ""); sub(/ .*/, ""); print }')
[ -n "$pages" ] || fail "\"Application Settings...\" shows no pages"
for page in $pages; do
  x_until x_seen "TabBarButton .* name=$page .*on=1" -- x_click "TabBarButton .* name=$page " \
    || fail "the \"$page\" page of the application settings did not open"
  no_unseen "the \"$page\" page of the application settings" 'name=Application Settings' 'Application Settings'
done
escape_closes 'name=Application Settings' || fail "Escape did not close the application settings"

# 6. The Tempo dialog: its combo box ringed, Return opens the list and Escape closes it; the
# dialog stays and the processor receives no tap (the strip taps the tempo after OK).
# The manager's window lies over the strip: the main window is raised first, as a window manager
# raises it at a click.
x_raise Orvo-Edit
x_ask sync > /dev/null
x_until x_seen 'name=CONTROLLERS_TEMPOTOUSE ' -- x_click 'name=tempoButton |id=tempoButton ' 3 || fail "no tempo dialog"
x_wait_mapped 'Tempo\.\.\.' || fail "the tempo dialog's window is not shown"
no_unseen "the tempo dialog" 'name=Tempo\.\.\.' Tempo
x_until menu_up -- x_click 'name=CONTROLLERS_TEMPOTOUSE ' || fail "a click on the combo box opened no list"
close_menus
x_wait_for 'ComboBox .* name=CONTROLLERS_TEMPOTOUSE .* focused=1' || fail "the combo box does not hold the keyboard"
peer_clear
x_until menu_up -- x_key Return || fail "Return on the ringed combo box opened no list"
x_key Escape
x_wait_for '^0 juce::PopupMenu::HelperClasses::MenuWindow ' gone || fail "Escape did not close the list"
x_ask sync > /dev/null
x_seen 'name=CONTROLLERS_TEMPOTOUSE ' || fail "Return then Escape on the combo box closed the tempo dialog"
x_wait_answer "peer quiet" '^yes$' > /dev/null || fail "messages to the processor were still on their way"
taps=$(x_ask "peer received" | grep -c '^b' || true)
[ "$taps" -eq 0 ] || fail "Return then Escape on the combo box sent the processor $taps controller messages"
escape_closes 'name=Tempo\.\.\.' || fail "Escape did not close the tempo dialog"

# 7. The firmware chooser: a click in its file box, then Escape, closes it.
x_until x_seen 'title=Update Firmware$' -- x_click 'name=settingsButton|id=settingsButton' || fail "the utilities menu shows no \"Update Firmware\""
x_until x_seen 'name=Select a Firmware File\.\.\.' -- x_choose 'title=Update Firmware$' || fail "\"Update Firmware\" opened no file chooser"
box=$(x_ask layout | awk '/^0 / { inside = ($0 ~ "name=Select a Firmware File") } inside && /TextEditor/ { print; exit }')
[ -n "$box" ] || fail "the firmware chooser shows no file name box"
# shellcheck disable=SC2046
x_click_at $(awk '{ printf "%d %d\n", $3 + $5 / 2, $4 + $6 / 2 }' <<< "$box")
x_wait_for 'TextEditor .* focused=1' || fail "the file box does not hold the keyboard"
x_until x_seen 'name=Select a Firmware File\.\.\.' gone -- x_key Escape || fail "Escape in the chooser's file box did not cancel it"

x_quit || fail "the program did not quit cleanly"
echo "keyboard focus check passed ($kind): no control holds the keyboard unseen, Return and Escape mean one thing"
