#!/usr/bin/env bash
# Loads the plug-in in Ardour 7 without a display (ardour7-lua, dummy audio
# backend): scans it, inserts it on a MIDI track, plays, saves, reloads.
#   scripts/ardour-check.sh path/to/libOrvanta.so
# Exits 77 (skipped) when Ardour is not installed.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
plugin="${1:?usage: ardour-check.sh path/to/libOrvanta.so}"
scanner=/usr/lib/ardour7/ardour-vst-scanner

if ! command -v ardour7-lua >/dev/null || [ ! -x "$scanner" ]; then
    echo "Ardour 7 (ardour7-lua) is not installed; skipping" >&2
    exit 77
fi

work="$(mktemp -d /tmp/orvanta-ardour-XXXXXX)"
trap '[ -n "${ORVANTA_KEEP_WORK:-}" ] || rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/vst"
cp "$plugin" "$work/vst/"
# Ardour trusts its cache only when the cache is newer than the plug-in, and
# it keeps whole seconds: date the copy a minute back.
touch -d "@$(( $(date +%s) - 60 ))" "$work/vst/$(basename "$plugin")"

export HOME="$work/home"
unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME
export LXVST_PATH="$work/vst"
export ORVANTA_SESSION_DIR="$work/session"

# The Lua tool does not scan by itself; fill Ardour's VST2 cache first.
LD_LIBRARY_PATH=/usr/lib/ardour7${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH} \
    "$scanner" -f "$work/vst/$(basename "$plugin")"

log="$work/ardour.log"
status=0
timeout --kill-after=10 120 ardour7-lua "$here/ardour-check.lua" >"$log" 2>&1 || status=$?
# Ardour repeats some harmless notices many times; keep the log readable.
grep -v "Ignored automation data for non-automatable parameter" "$log" || true
if [ "$status" -ne 0 ] || ! grep -q "ARDOUR CHECK PASSED" "$log"; then
    echo "Ardour check failed (exit status $status)" >&2
    exit 1
fi

# The plug-in's state chunk as Ardour stored it in the session, and again
# after reloading the session: present, and the same.
first="$(grep -o '<chunk[^>]*>[^<]*</chunk>' "$ORVANTA_SESSION_DIR/orvanta-check.ardour" || true)"
second="$(grep -o '<chunk[^>]*>[^<]*</chunk>' "$ORVANTA_SESSION_DIR/reloaded.ardour" || true)"
if [ -z "$first" ]; then
    echo "CHECK FAILED: the saved session holds no state chunk for the plug-in" >&2
    exit 1
fi
if [ "$first" != "$second" ]; then
    echo "CHECK FAILED: the state chunk changed across saving and reloading the session" >&2
    exit 1
fi
echo "ok: the state chunk ($(printf '%s' "$first" | wc -c) bytes of XML text) survives saving and reloading"
