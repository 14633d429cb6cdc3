#!/usr/bin/env bash
# Starts, stops or reports the loopback stand-ins of the torrent search site and the maker's web
# server (one standin-sites process serving both).
#   scripts/sites.sh start|stop|status BUILD_DIR
# BUILD_DIR is the native build folder: the program is BUILD_DIR/standins/sites/standin-sites;
# the pid file, the log and (unless STANDIN_CATALOGUE names another) the catalogue live in it.
# Ports: STANDIN_TORRENT_PORT (18431) and STANDIN_MAKER_PORT (18432). STANDIN_PID_FILE names
# another pid file, for a second server from the same build in another network namespace.
set -euo pipefail

command=${1:-}
build_dir=${2:-}
if [ -z "$command" ] || [ -z "$build_dir" ]; then
  echo "usage: sites.sh start|stop|status BUILD_DIR" >&2
  exit 2
fi
build_dir=$(cd "$build_dir" && pwd)
scripts_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
tool="$build_dir/standins/sites/standin-sites"
pid_file=${STANDIN_PID_FILE:-$build_dir/standin-sites.pid}
log_file="$build_dir/standin-sites.log"
catalogue=${STANDIN_CATALOGUE:-$build_dir/catalogue.db}
torrent_port=${STANDIN_TORRENT_PORT:-18431}
maker_port=${STANDIN_MAKER_PORT:-18432}

running_pid() {
  [ -f "$pid_file" ] || return 1
  local pid
  pid=$(cat "$pid_file")
  [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null || return 1
  # A stale pid file whose number now belongs to another program does not count.
  # A rebuild replaces the file under a running server; its link then ends in " (deleted)".
  local exe
  exe=$(readlink "/proc/$pid/exe" 2>/dev/null) || return 1
  [ "${exe% (deleted)}" = "$(readlink -f "$tool")" ] || return 1
  echo "$pid"
}

# True when the port answers an HTTP request (a subshell, so the descriptor and the quieted
# error output stay inside it).
answers() (
  port=$1
  exec 2>/dev/null
  exec 3<>"/dev/tcp/127.0.0.1/$port" || exit 1
  printf 'GET /_control/state HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n' >&3
  IFS= read -r -t 2 reply <&3 || true
  [[ "$reply" == HTTP/1.?" 200"* ]]
)

start() {
  if pid=$(running_pid); then
    echo "standin-sites already running (pid $pid)"
    return 0
  fi
  if [ ! -x "$tool" ]; then
    echo "sites.sh: $tool is missing; build the standin-sites target first" >&2
    return 1
  fi
  if [ -z "${STANDIN_CATALOGUE:-}" ]; then
    "$scripts_dir/fetch-catalogue.sh" "$build_dir"
  fi
  setsid "$tool" serve --catalogue "$catalogue" --torrent-port "$torrent_port" --maker-port "$maker_port" \
    </dev/null >>"$log_file" 2>&1 &
  echo $! >"$pid_file"
  local pid
  pid=$(cat "$pid_file")
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    if answers "$torrent_port" && answers "$maker_port"; then
      # Another program on these ports would answer too, while ours fails to bind and ends.
      sleep 0.2
      kill -0 "$pid" 2>/dev/null || break
      echo "standin-sites running (pid $pid): http://127.0.0.1:$torrent_port/bt and http://127.0.0.1:$maker_port"
      return 0
    fi
    sleep 0.1
  done
  echo "sites.sh: standin-sites did not come up; see $log_file" >&2
  tail -n 5 "$log_file" >&2 || true
  stop >/dev/null
  return 1
}

stop() {
  if pid=$(running_pid); then
    kill "$pid"
    for _ in $(seq 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && kill -9 "$pid"
    echo "standin-sites stopped"
  else
    echo "standin-sites not running"
  fi
  rm -f "$pid_file"
}

case "$command" in
  start) start ;;
  stop) stop ;;
  status)
    if pid=$(running_pid); then
      echo "standin-sites running (pid $pid)"
    else
      echo "standin-sites not running"
      exit 1
    fi
    ;;
  *)
    echo "usage: sites.sh start|stop|status BUILD_DIR" >&2
    exit 2
    ;;
esac
