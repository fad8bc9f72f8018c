# The checks of the shell tests, sourced: `check WHAT COMMAND...` runs the
# command and reports "ok: WHAT" or "FAIL: WHAT"; $failed is 1 after any
# failure, for the script's exit status.
failed=0
check() {
  what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAIL: $what"; failed=1; fi
}
