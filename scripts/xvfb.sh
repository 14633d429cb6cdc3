# Sourced by the scripts that need a private X server:
#   source scripts/xvfb.sh; xvfb_start [WIDTHxHEIGHTxDEPTH]   ... xvfb_stop [PID]
# xvfb_start starts Xvfb on a display nobody uses, waits until it accepts clients, exports DISPLAY
# and sets xvfb_pid; xvfb_stop ends the server PID (default: the last one started). Xvfb picks the display itself (-displayfd) and reports it once it listens, so
# several runs starting at once never race for the same number.
xvfb_pid=""

xvfb_start() {
  local screen=${1:-1280x1024x24}
  local report
  report=$(mktemp -u "${TMPDIR:-/tmp}/xvfb-display.XXXXXX")
  mkfifo "$report"
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$report" >/dev/null 2>&1 &
  xvfb_pid=$!
  local display=""
  read -r -t 30 display <"$report" || true
  rm -f "$report"
  if [ -z "$display" ]; then
    echo "Xvfb did not start" >&2
    xvfb_stop
    return 1
  fi
  export DISPLAY=":$display"
}

xvfb_stop() {
  local pid=${1:-$xvfb_pid}
  [ -n "$pid" ] || return 0
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
