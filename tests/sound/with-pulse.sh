#!/usr/bin/env bash
# Runs a command against a PulseAudio server of its own, started here and ended
# here, whose one output is a null sink: no sound hardware is needed, and what
# reaches the sink can be recorded from its monitor ("@DEFAULT_MONITOR@").
# Works for root too (the server is told to stay a per-user server).
set -euo pipefail

if ! command -v pulseaudio >/dev/null || ! command -v parec >/dev/null; then
  echo "with-pulse: pulseaudio and parec are needed (scripts/install-deps.sh test installs them)" >&2
  exit 1
fi

dir=$(mktemp -d "${TMPDIR:-/tmp}/fenyra-pulse.XXXXXX")
server=""
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap cleanup EXIT

mkdir -m 700 "$dir/runtime" "$dir/home"
# The sink renders a little ahead of time and, when a stream starts, would render
# that stretch again with the new sound in it; the monitor has already passed the
# first rendering on, so the recording would miss a sound's first milliseconds.
# Without rewinds the monitor hears exactly what the sink plays.
# The server keeps its cookie and state under this HOME, not the user's.
HOME="$dir/home" XDG_RUNTIME_DIR="$dir/runtime" XDG_CONFIG_HOME="$dir/home/.config" \
  pulseaudio --daemonize=no --system=false -n --use-pid-file=false \
    --exit-idle-time=-1 --disallow-exit --disallow-module-loading \
    --realtime=false --high-priority=false --log-target=stderr \
    -L "module-null-sink sink_name=fenyra_null norewinds=1 sink_properties=device.description=Fenyra" \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$dir/runtime/native" \
    2>"$dir/server.log" &
server=$!

export PULSE_SERVER="unix:$dir/runtime/native"
export PULSE_COOKIE="$dir/home/cookie"
export XDG_RUNTIME_DIR="$dir/runtime"

ready=0
for _ in $(seq 1 100); do
  if pactl info >/dev/null 2>&1; then
    ready=1
    break
  fi
  if ! kill -0 "$server" 2>/dev/null; then
    break
  fi
  sleep 0.1
done
if [ "$ready" -ne 1 ]; then
  echo "with-pulse: the PulseAudio server did not start:" >&2
  cat "$dir/server.log" >&2
  exit 1
fi

status=0
"$@" || status=$?
if [ "$status" -ne 0 ]; then
  echo "with-pulse: server log follows" >&2
  cat "$dir/server.log" >&2
fi
exit "$status"
