# Sourced by the source checks: finds a pattern's lines in src/ and fails on any that no exception
# excuses, and on an exception that no longer matches a line (so the list never goes stale).
# check_excused GREP_MODE PATTERN EXCEPTIONS SCRIPT PROBLEM ADVICE SUCCESS
#   GREP_MODE: -E or -P; EXCEPTIONS: lines "file|text on the line|reason"; the working folder is
#   the project's root. Prints SUCCESS and returns 0, or the problem lines and returns 1.
check_excused() {
  local mode="$1" pattern="$2" exceptions="$3" script="$4" problem="$5" advice="$6" success="$7"
  local found status=0 unexcused="" used="" hit file text excused efile etext
  found="$(grep -rn"${mode#-}" --include='*.cpp' --include='*.h' --include='*.inc' "$pattern" src || true)"
  while IFS= read -r hit; do
    [ -n "$hit" ] || continue
    file="${hit%%:*}"
    text="${hit#*:}"; text="${text#*:}"
    excused=0
    while IFS='|' read -r efile etext _; do
      [ -n "$efile" ] || continue
      if [ "$file" = "$efile" ] && [[ "$text" == *"$etext"* ]]; then
        excused=1
        used+="$efile|$etext"$'\n'
        break
      fi
    done <<< "$exceptions"
    [ "$excused" = 1 ] || unexcused+="$hit"$'\n'
  done <<< "$found"

  if [ -n "$unexcused" ]; then
    echo "$problem" >&2
    printf '%s' "$unexcused" >&2
    echo "$advice" >&2
    status=1
  fi

  while IFS='|' read -r efile etext _; do
    [ -n "$efile" ] || continue
    if ! grep -qxF "$efile|$etext" <<< "$used"; then
      echo "An exception of $script matches no line any more; remove it: $efile|$etext" >&2
      status=1
    fi
  done <<< "$exceptions"

  [ "$status" = 0 ] && echo "$success"
  return "$status"
}
