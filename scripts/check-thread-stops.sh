#!/usr/bin/env bash
# Fails when the program stops a thread any way but through platform::stopThread
# (src/platform/ThreadStop): JUCE's stopThread, waitForThreadToExit and the thread pools' job
# removals take a bound after which they kill the thread, or give up on it while it still runs,
# which leaves its locks held and ends the program on Linux. The helper asks the thread to end,
# wakes its wait and waits for its end without a bound. JUCE's own classes that stop a thread with
# a bound are kept out too: a thread pool (its destructor kills after a few seconds), a MIDI
# output's background thread, and a progress window's thread cancelled with a bound.
# Looks at the program's sources; tests and tools stop their own threads as they like.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

# The stops of a juce::Thread, the pool's removals and the classes whose stop has a bound.
pattern='(\bstopThread|\bwaitForThreadToExit|\bremoveAllJobs|\bremoveJob|\bstopThreads|\bstartBackgroundThread)[[:space:]]*\(|\bThreadPool\b'

found="$(cd "$root" && grep -rnE --include='*.cpp' --include='*.h' "$pattern" src \
           | grep -vE '^src/platform/ThreadStop\.(cpp|h):' \
           | grep -vE '^[^:]+:[0-9]+:[[:space:]]*(//|/?\*)' \
           | grep -vE '\bplatform::stopThread[[:space:]]*\(' || true)"

# The helper's own call is JUCE's stop without a bound, and the only one.
helper="$(cd "$root" && grep -nE '\bstopThread[[:space:]]*\(' src/platform/ThreadStop.cpp | grep -vE '^[0-9]+:[[:space:]]*//|platform::stopThread' || true)"
if [ "$(printf '%s\n' "$helper" | grep -cE 'stopThread[[:space:]]*\(-1\)')" != 1 ] \
     || [ "$(printf '%s\n' "$helper" | grep -c .)" != 1 ]; then
  found="$found${found:+$'\n'}src/platform/ThreadStop.cpp: its one call must be stopThread (-1): $helper"
fi

# A progress window's thread is stopped with the bound its constructor is given: -1 only.
windows="$(cd "$root" && grep -rnE --include='*.cpp' --include='*.h' 'ThreadWithProgressWindow[[:space:]]*\(' src \
             | grep -vE 'ThreadWithProgressWindow[[:space:]]*\([^,]*,[^,]*,[^,]*,[[:space:]]*-1[[:space:]]*[,)]' || true)"
found="$found${windows:+${found:+$'\n'}$windows}"

if [ -n "$found" ]; then
  echo "A thread is stopped with a bound after which JUCE kills it:" >&2
  echo "$found" >&2
  echo "Stop it with platform::stopThread (src/platform/ThreadStop.h), and make its loop check" >&2
  echo "threadShouldExit between bounded steps and its waits wake on the stop." >&2
  exit 1
fi
echo "thread stops: every thread is asked to end and waited for, none is killed"
