# Shared by what runs the standalone: a home folder of its own and a JACK server with no sound card.
set -euo pipefail

HOME=$(mktemp -d)
export HOME JACK_DEFAULT_SERVER=spinroll-tests JACK_NO_START_SERVER=1 JACK_NO_AUDIO_RESERVATION=1

# JACK keeps a table of eight servers, and frees an entry whose server died only for a server of the same name. One name
# for every run, taken in turn, keeps the table from filling up with the servers of runs that were killed.
# What it starts closes the lock, so that a program left running holds no later run up.
exec 9>"${TMPDIR:-/tmp}/spinroll-jack-tests.lock"
flock -w 240 9 || { echo "Another run kept the JACK server for four minutes." >&2; exit 1; }
trap 'kill $(jobs -p) 2>/dev/null || true; wait; rm -rf "$HOME"' EXIT

await() {
    local deadline=$((SECONDS + 40))
    while ((SECONDS < deadline)); do "$@" &>/dev/null && return; sleep 0.1; done
    echo "Gave up waiting for: $*" >&2
    exit 1
}

first_window() { wmctrl -l | awk 'NR == 1 { print $1; found = 1 } END { exit !found }'; }
has_port() { jack_lsp | grep -qx "$1"; }

jackd --name "$JACK_DEFAULT_SERVER" --no-realtime --sync -d dummy --rate 48000 --period 1024 &>/dev/null 9>&- &
await has_port system:playback_1

# The wrapper mutes the input until the user says otherwise.
mkdir -p "$HOME/.config"
cat >"$HOME/.config/Spinroll.settings" <<'XML'
<PROPERTIES>
  <VALUE name="shouldMuteInput" val="0"/>
  <VALUE name="audioSetup">
    <DEVICESETUP deviceType="JACK" audioOutputDeviceName="system" audioInputDeviceName="system"/>
  </VALUE>
</PROPERTIES>
XML

# start_standalone PROGRAM SOURCE_PORT
start_standalone() {
    "$1" 9>&- &
    standalone=$!
    await has_port Spinroll:out_2
    await jack_connect "$2" Spinroll:in_1
    await jack_connect "$2" Spinroll:in_2
    await first_window
    window=$(first_window)
}

# Closes the window as a user would, and fails unless the program then ends well.
quit_standalone() {
    local deadline=$((SECONDS + 60))

    # A window manager that is busy may miss a close, which is asked for again every ten seconds.
    while kill -0 "$standalone" 2>/dev/null; do
        ((SECONDS < deadline)) || { echo "The standalone did not quit." >&2; exit 1; }
        wmctrl -i -c "$window" 2>/dev/null || true
        for _ in {1..100}; do kill -0 "$standalone" 2>/dev/null || break; sleep 0.1; done
    done

    wait "$standalone"
}

# record FILE SECONDS
record() { jack_rec -f "$1" -d "$2" -b 32 -B 262144 Spinroll:out_1 >/dev/null; }

# measure FILE WHAT, where WHAT is a row of sox's statistics such as "Maximum amplitude"
measure() { sox "$1" -n stat 2>&1 | tr -s ' ' | awk -F': ' -v row="$2" '$1 == row { print $2 }'; }
