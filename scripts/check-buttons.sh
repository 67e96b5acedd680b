#!/usr/bin/env bash
# Fails when src/ makes a framework tick box or push button (juce::ToggleButton, juce::TextButton)
# instead of the program's own (src/uiframe/TickBox, src/uiframe/OrvoTextButton). The framework's
# buttons take Return as a click while they hold the keyboard, and a window's default button
# takes the same Return as its shortcut: one key would both flip a ringed tick box (or press a
# ringed Cancel) and press SAVE, so the window would do what its screen did not show. The
# program's buttons give Return one home: a tick box takes Space and never Return, a ringed push
# button takes Return alone.
# A quick lint by names: the rule itself (no control holds the keyboard unseen) is kept by
# behaviour, by the check channel's "unseen" walk of every window (run_keyboard_focus_check.sh).
# A reference or pointer to a framework button (a look-and-feel's drawing, a reader of any
# button) and the framework's colour ids make no button and pass. Each exception below names the
# one line it lets through, and why; an exception that no longer matches a line fails too.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

pattern='juce::(ToggleButton|TextButton)\b(?!\s*[&*]|::)'

# "file|text of the line|why", one per line.
exceptions='
src/uiframe/TickBox.h|class TickBox : public juce::ToggleButton|the program'"'"'s tick box itself
src/uiframe/TickBox.h|explicit TickBox (const juce::String& text) : juce::ToggleButton (text) {}|the program'"'"'s tick box itself
src/uiframe/OrvoTextButton.h|class OrvoTextButton : public juce::TextButton|the program'"'"'s push button itself
src/uiframe/OrvoTextButton.h|: juce::TextButton (text, tooltip) {}|the program'"'"'s push button itself
src/config/TransferStopButton.h|class TransferStopButton : public juce::TextButton|a transfer'"'"'s Stop never takes the keyboard and answers no key
src/config/TransferStopButton.cpp|: juce::TextButton (juce::String(), juce::String())|a transfer'"'"'s Stop never takes the keyboard and answers no key
'

cd "$root"
source "$root/scripts/excused-matches.sh"
check_excused -P "$pattern" "$exceptions" "scripts/check-buttons.sh" \
  "A framework tick box or push button is made in src/:" \
  "Make a TickBox (src/uiframe/TickBox.h) or an OrvoTextButton (src/uiframe/OrvoTextButton.h) instead." \
  "Buttons: every tick box is a TickBox and every push button an OrvoTextButton"
