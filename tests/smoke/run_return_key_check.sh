#!/usr/bin/env bash
# Return presses one button: the window's default, or the push button that holds the keyboard;
# a tick box that holds the keyboard (ringed after a click) takes Space, never Return. Driven
# through the X server against the simulated Quartz and judged by the settings file, the
# processor's received requests, the backup files and the end words:
# - the first-start window: Browse... ringed (Tab) and Return opens its folder chooser alone, the
#   window stays; "Remember most recently used source (Smart-Startup)." clicked twice (ticked,
#   ringed) and Return saves with the box as shown: the settings file holds OESmartStartup 1;
# - "Sync Banks From Hardware...": CANCEL ringed (Tab) and Return syncs nothing; "Save a backup
#   to disk while you're at it." and "Sync Bank C." clicked twice each (all ticked, C ringed) and
#   Return reads banks A, B and C and writes their three backups; the backup box clicked once
#   (unticked, ringed) and Return reads the three banks again, writes no backup, and the words
#   say so instead of "Sync And Backup Finished!";
# - "Save Preset..." of a preset folder: a name typed, then RESET ringed (Tab) and Return resets
#   the fields and leaves the dialog up; SAVE is not pressed with it, and no file is written.
#   run_return_key_check.sh <Orvo-Edit-SimulatedProcessor> <work folder>
set -euo pipefail
exe="$1"
work="$2"
source "$(dirname "$0")/smoke_lib.sh"
fresh_home "$work"
export ORVO_SIMULATED_PROCESSOR=quartz

fail() { echo "return key check: $*"; x_snapshot "$work/return-key-failed.png" || true; x_fail "the windows shown:"; }

# pointer_over pattern: rests the pointer on the top-level window the pattern finds (keys go to
# the window under the pointer), just below its top edge.
pointer_over() {
  local line
  line=$(x_find "^0 .*$1") || return 1
  # shellcheck disable=SC2046
  xdotool mousemove $(awk '{ printf "%d %d\n", $3 + 40, $4 + 30 }' <<< "$line")
  x_ask sync > /dev/null
}

# tab_to pattern: Tab until the component the pattern finds holds the keyboard (a few at most).
tab_to() {
  local tries
  for tries in $(seq 1 16); do
    x_seen "$1.* focused=1" && return 0
    x_key Tab
  done
  x_seen "$1.* focused=1"
}

# click_box id state: clicks the tick box until it shows the state (a loaded server can lose a
# click; one that arrived shows at once, so it is never sent twice).
click_box() {
  x_until x_seen "id=$1 .*on=$2" -- x_click "id=$1 " || fail "the box $1 did not show $2"
}

# return_once window box state: Return over the window, until the window has gone; sent again
# only while the window is still up with the box as the screen showed it (a lost key), never
# once the box has changed.
return_once() {
  x_until x_seen "^0 .*$1" gone -- return_over "$1" "$2" "$3" || fail "Return did not close $1"
}
return_over() {
  x_seen "^0 .*$1" || return 0
  x_seen "$2.*on=$3.* focused=1" || fail "before Return, the ringed box is not as expected: $(x_find "$2")"
  pointer_over "$1" || return 0
  x_key Return
}

settings_value() {
  sed -n "s/.*<VALUE name=\"$2\" val=\"\\([^\"]*\\)\".*/\\1/p" "$1" | head -n 1
}

# ---- The first-start window
first_start='DialogWindow .* name=Workspace Settings\.\.\. '
x_start "$exe" "$work/first-start"
x_wait_for "^0 .*$first_start" || fail "no first-start window"
x_until x_seen 'id=quartz .*on=1' -- x_click 'id=quartz' || fail "the Kestrix Quartz choice did not light"

# Browse... ringed: Return opens its chooser, and Save Changes is not pressed with it.
pointer_over "$first_start" || fail "the first-start window is gone"
tab_to 'TextButton .* id=browse ' || fail "Tab did not bring the keyboard to Browse..."
chooser='DialogWindow .* name=Select A Default Workspace Directory\.\.\. '
x_key Return
x_wait_for "^0 .*$chooser" || fail "Return on the ringed Browse... opened no chooser"
x_seen "^0 .*$first_start" || fail "Return on the ringed Browse... also closed the first-start window"
x_escape_window "$chooser" || fail "Escape did not close the workspace chooser"
x_seen "^0 .*$first_start" || fail "the first-start window went with its chooser"

# Smart-Startup clicked twice: ticked, ringed. Return saves with it ticked.
click_box smartStartup 0
click_box smartStartup 1
return_once "$first_start" 'id=smartStartup' 1
x_wait_for '^0 [^ ]*StandaloneFilterWindow ' || fail "no main window after the first-start window"
x_wait_answer report 'status line "Status : Kestrix : Quartz' > /dev/null || fail "the simulated processor did not answer"
x_quit || exit 1
settings=$(find "$XDG_CONFIG_HOME" -name 'Orvo-Edit.settings' | head -n 1)
[ -n "$settings" ] || fail "the first start wrote no settings"
[ "$(settings_value "$settings" OESmartStartup)" = 1 ] \
  || fail "the box showed Smart-Startup ticked, the settings hold OESmartStartup $(settings_value "$settings" OESmartStartup)"
[ -n "$(settings_value "$settings" defaultWorkspaceFolder)" ] || fail "Return on the ringed box did not save the workspace"
# The banks go in seconds with the pieces of a block 1 ms apart.
set_setting "$settings" MIDIBufferDelay 1

# ---- The sync window, the processor as the preset source
x_start "$exe" "$work"
x_past_load_error
x_wait_answer report 'status line "Status : Kestrix : Quartz' > /dev/null || fail "the simulated processor did not answer"
x_until x_seen 'title=Kestrix$' -- x_click 'name=SOURCE ' || fail "SOURCE opened no menu with the processor"
x_pick 'title=Kestrix$' || fail "no Kestrix source in the menu"
x_wait_answer report 'preset source 2, preset 1 "Sim 1"' > /dev/null || fail "the processor is not the preset source"

sync_window='DialogWindow .* name=Sync Banks From Hardware\.\.\. '
open_sync() {
  x_wait_answer "peer quiet" '^yes$' > /dev/null || fail "messages to the processor were still on their way"
  [ "$(x_ask "peer clear")" = ok ] || fail "the processor's messages could not be cleared"
  x_until x_seen 'title=Sync Banks From Hardware' -- x_click 'name=presetMenu ' || fail "the preset menu offers no sync"
  x_until x_seen "^0 .*$sync_window" -- x_pick 'title=Sync Banks From Hardware' || fail "no sync window opened"
}
# banks_read: the letters of the banks the processor was asked to send (preset requests, function
# 03, carry their bank in byte 6).
banks_read() {
  x_ask "peer received" | awk '$5 == "03" && $6 == "03" { print $7 }' | sort -u \
    | sed 's/^00$/A/; s/^01$/B/; s/^02$/C/' | tr -d '\n'
}
backups() {
  find "$HOME" -name 'SYNC_AND_BACKUP_[ABC]_*.syx' -size 830336c | wc -l
}
# wait_end: the sync's last words, once shown (a question about unsaved rows answered Replace).
wait_end() {
  x_wait_answer layout 'text=Sync And Backup\.\.\.\. (Sync (And Backup )?(Finished|Canceled|Failed)|.*unsaved changes)' > /dev/null \
    || fail "the sync did not end"
  if x_seen 'text=Sync And Backup\.\.\.\. .*unsaved changes'; then
    x_until x_seen 'text=Sync And Backup\.\.\.\. .*unsaved changes' gone -- x_click 'TextButton .* name=Replace ' \
      || fail "Replace left the sync's question open"
    x_wait_answer layout 'text=Sync And Backup\.\.\.\. Sync (And Backup )?(Finished|Canceled|Failed)' > /dev/null || fail "the sync did not end"
  fi
  alert_text 'Sync And Backup'
}
close_end() {
  x_until x_seen 'AlertWindow .* name=Sync And Backup\.\.\. ' gone -- x_click 'TextButton .* name=OK ' || fail "the sync's words stayed up"
}

box='TickBox .* text=Save a backup to disk while you.re at it\. '
bank_c='TickBox .* text=Sync Bank C\. '

# 1. CANCEL ringed (Tab from a box clicked twice): Return cancels, and nothing is asked of the
# processor.
open_sync
x_until x_seen "$bank_c.*on=0" -- x_click "$bank_c" || fail "Sync Bank C. did not untick"
x_until x_seen "$bank_c.*on=1" -- x_click "$bank_c" || fail "Sync Bank C. did not tick again"
pointer_over "$sync_window" || fail "the sync window is gone"
tab_to 'TextButton .* name=CANCEL ' || fail "Tab did not bring the keyboard to CANCEL"
x_key Return
x_wait_for "^0 .*$sync_window" gone || fail "Return on the ringed CANCEL did not close the sync window"
x_ask sync > /dev/null
x_wait_answer "peer quiet" '^yes$' > /dev/null || fail "messages to the processor were still on their way"
[ -z "$(banks_read)" ] || fail "Return on the ringed CANCEL synced bank(s) $(banks_read)"
x_seen 'AlertWindow .* name=Sync And Backup\.\.\. ' && fail "Return on the ringed CANCEL started a sync: $(alert_text 'Sync And Backup')"

# 2. Every box ticked, "Sync Bank C." ringed: Return reads A, B and C and backs them up.
open_sync
x_until x_seen "$box.*on=0" -- x_click "$box" || fail "the backup box did not untick"
x_until x_seen "$box.*on=1" -- x_click "$box" || fail "the backup box did not tick again"
x_until x_seen "$bank_c.*on=0" -- x_click "$bank_c" || fail "Sync Bank C. did not untick"
x_until x_seen "$bank_c.*on=1" -- x_click "$bank_c" || fail "Sync Bank C. did not tick again"
return_once "$sync_window" "$bank_c" 1
words=$(wait_end)
x_snapshot "$work/sync-with-backup.png" || fail "no snapshot of the sync's end"
[ "$(banks_read)" = ABC ] || fail "the screen showed banks A, B and C ticked; the processor was asked for '$(banks_read)'"
[ "$(backups)" = 3 ] || fail "the screen showed the backup ticked; $(backups) whole backups were written"
[[ "$words" == "Sync And Backup.... Sync And Backup Finished! The backup of bank(s) ABC was written to "* ]] \
  || fail "the sync with its backup ended with \"$words\""
close_end

# 3. The backup box unticked and ringed: Return reads the three banks and writes no backup.
open_sync
x_until x_seen "$box.*on=0" -- x_click "$box" || fail "the backup box did not untick"
return_once "$sync_window" "$box" 0
words=$(wait_end)
x_snapshot "$work/sync-without-backup.png" || fail "no snapshot of the sync's end without a backup"
[ "$(banks_read)" = ABC ] || fail "the screen showed banks A, B and C ticked; the processor was asked for '$(banks_read)'"
[ "$(backups)" = 3 ] || fail "the screen showed the backup unticked; $(( $(backups) - 3 )) more backups were written"
[ "$words" = "Sync And Backup.... Sync Finished! Bank(s) ABC were synced. No backup was written (none was asked for)." ] \
  || fail "the sync without a backup ended with \"$words\""
close_end
x_quit

# ---- "Save Preset..." of a preset folder: RESET ringed (Tab) and Return resets the fields alone
folder="$HOME/Music/Tones"
make_presets "$folder" 3 Tone
cp "$folder/Tone 00001.syx" "$work/tone-1.syx"
set_setting "$settings" OESmartStartupMode 0
set_setting "$settings" OESmartStartupIndex 0
set_setting "$settings" OESmartStartupPath "$folder"
x_start "$exe" "$work/save-preset"
x_past_load_error
x_wait_answer report 'preset source 0, preset 1 "Tone 1"' > /dev/null || fail "the preset folder is not the source at \"Tone 1\""
save_window='DialogWindow .* name=Save Preset\.\.\. '
x_until x_seen 'title=Save To New Location\.\.\.$' -- x_click 'name=SAVE AS ' || fail "SAVE AS shows no \"Save To New Location...\""
x_until x_seen "^0 .*$save_window" -- x_choose 'title=Save To New Location\.\.\.$' || fail "no save dialog opened"
x_wait_for 'TextEditor .*name=nameField .* focused=1' || fail "the save dialog opened with the keyboard elsewhere than its name field"
pointer_over "$save_window" || fail "the save dialog is gone"
x_type "Crunch"
x_wait_for 'TextEditor .*name=fileField .* text=Crunch\.syx' || fail "the file name did not follow the name typed"
tab_to 'TextButton .* name=RESET ' || fail "Tab did not bring the keyboard to RESET"
x_key Return
x_wait_for 'TextEditor .*name=nameField .* text=Tone 1( |$)' || fail "Return on the ringed RESET did not reset the name"
x_seen "^0 .*$save_window" || fail "Return on the ringed RESET also pressed SAVE"
# RESET keeps the keyboard: Escape goes from it to CANCEL's shortcut.
x_until x_seen "^0 .*$save_window" gone -- x_key Escape || fail "Escape did not close the save dialog"
x_ask sync > /dev/null
[ "$(find "$folder" -type f | wc -l)" = 3 ] || fail "the save dialog wrote a file: $(ls "$folder" | tr '\n' ' ')"
cmp -s "$folder/Tone 00001.syx" "$work/tone-1.syx" || fail "\"Tone 00001.syx\" was written over"
x_quit

echo "return key check passed: the first-start window kept Smart-Startup as shown (OESmartStartup 1) and a ringed Browse... opened only its chooser; a ringed CANCEL synced nothing and a ringed RESET saved nothing; the syncs read banks ABC with and without their backups as shown, ending \"$words\""
