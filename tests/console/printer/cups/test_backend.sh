#!/bin/sh
# The tests' printer.  Its device URI is "zoltest:BASE": each job is appended
# to BASE.out, unless BASE.trouble exists; then the printer-state-reason on
# its first line is reported and the job fails as a printer would fail it.
# While BASE.stall exists a job waits before printing, with BASE.stalled
# made to say so.

if [ $# -eq 0 ]; then
  # Device discovery: this backend finds no devices of its own.
  echo 'direct zoltest "Unknown" "Test printer"'
  exit 0
fi

base=${DEVICE_URI#*:}
if [ -f "$base.trouble" ]; then
  read -r reason < "$base.trouble"
  echo "STATE: +$reason" >&2
  exit 1  # the backend's "failed" status
fi
if [ -f "$base.stall" ]; then
  : > "$base.stalled"
  while [ -f "$base.stall" ]; do sleep 0.1; done
fi
if [ $# -ge 6 ]; then
  cat "$6" >> "$base.out"
else
  cat >> "$base.out"
fi
