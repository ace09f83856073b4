# Shared by what runs the standalone: a home folder of its own and a JACK server with no sound card.
set -euo pipefail

HOME=$(mktemp -d)
export HOME JACK_DEFAULT_SERVER=spinroll-tests JACK_NO_START_SERVER=1 JACK_NO_AUDIO_RESERVATION=1

# JACK keeps a table of eight servers, and frees an entry whose server died only for a server of the same name. One name
# for every run, taken in turn, keeps the table from filling up with the servers of runs that were killed.
# What it starts closes the lock, so that a program left running holds no later run up.
exec 9>"${TMPDIR:-/tmp}/spinroll-jack-tests.lock"
flock -w 240 9 || { echo "Another run kept the JACK server for four minutes." >&2; exit 1; }

# The clients go by KILL, since a client that JACK's library closes from its signal handler can deadlock there; the
# server drops them, and ends on its own signal. Nothing is waited for without a bound.
end_session() {
    local job
    for job in $(jobs -p); do [[ $job == "${server:-}" ]] || kill -KILL "$job" 2>/dev/null || true; done
    [[ -z ${server:-} ]] || kill "$server" 2>/dev/null || true
    for _ in {1..100}; do [[ -z $(jobs -rp) ]] && break; sleep 0.1; done
    kill -KILL $(jobs -rp) 2>/dev/null || true
    wait || true
    rm -rf "$HOME"
}
trap end_session EXIT

await() {
    local deadline=$((SECONDS + 40))
    while ((SECONDS < deadline)); do "$@" &>/dev/null && return; sleep 0.1; done
    echo "Gave up waiting for: $*" >&2
    exit 1
}

# refute COMMAND...: fails when the command succeeds. A bare "! COMMAND" never ends a script under "set -e".
refute() { ! "$@"; }

first_window() { wmctrl -l | awk 'NR == 1 { print $1; found = 1 } END { exit !found }'; }

# JACK's client library can deadlock in its own close, after the tool's work is done. So every call of a JACK tool has a
# bound, and what it did is read back rather than taken from its exit status.
jack_tool() { timeout -s KILL 10 "$@"; }
ports() { jack_tool jack_lsp "$@" 2>/dev/null || true; }
has_port() { ports | grep -qx "$1"; }
# is_connected SOURCE DESTINATION: jack_lsp -c lists each port, then the ports it is connected to, indented.
is_connected() { ports -c "$1" | awk -v to="$2" 'NR > 1 && $1 == to { found = 1 } END { exit !found }'; }
connect() { is_connected "$1" "$2" || { jack_tool jack_connect "$1" "$2" &>/dev/null || true; is_connected "$1" "$2"; }; }

# A script that sets capture_ports before it sources this one gets a server with that many inputs.
jackd --name "$JACK_DEFAULT_SERVER" --no-realtime --sync -d dummy --rate 48000 --period 1024 \
    --capture "${capture_ports:-2}" &>/dev/null 9>&- &
server=$!
await has_port system:playback_1

# keep_audio_setup [ATTRIBUTES]: the wrapper's kept devices, JACK's "system" unless other attributes are given. The
# wrapper mutes the input until the user says otherwise.
keep_audio_setup() {
    local setup='deviceType="JACK" audioOutputDeviceName="system" audioInputDeviceName="system"'
    mkdir -p "$HOME/.config"
    cat >"$HOME/.config/Spinroll.settings" <<XML
<PROPERTIES>
  <VALUE name="shouldMuteInput" val="0"/>
  <VALUE name="audioSetup">
    <DEVICESETUP ${1:-$setup}/>
  </VALUE>
</PROPERTIES>
XML
}
keep_audio_setup

# within SECONDS COMMAND...: whether the command succeeds within so many seconds.
within() {
    local deadline=$((SECONDS + $1))
    shift
    while ((SECONDS < deadline)); do "$@" &>/dev/null && return; sleep 0.1; done
    return 1
}

# start_standalone PROGRAM SOURCE_PORT
# Built on JUCE 8 and run beside other tests, a launch has now and then made no JACK client at all, where the same
# launch alone always does. Such a launch is said so, ended, and started once more.
start_standalone() {
    local attempt
    for attempt in 1 2; do
        "$1" 9>&- &
        standalone=$!
        within 30 has_port Spinroll:out_2 && break
        echo "The standalone made no JACK ports in 30 s; the server has: $(ports | tr '\n' ' ')" >&2
        ((attempt == 1)) || exit 1
        kill -KILL "$standalone" 2>/dev/null || true
        wait "$standalone" 2>/dev/null || true
    done
    await connect "$2" Spinroll:in_1
    await connect "$2" Spinroll:in_2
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
record() { jack_tool jack_rec -f "$1" -d "$2" -b 32 -B 262144 Spinroll:out_1 >/dev/null; }

# measure FILE WHAT, where WHAT is a row of sox's statistics such as "Maximum amplitude"
measure() { sox "$1" -n stat 2>&1 | tr -s ' ' | awk -F': ' -v row="$2" '$1 == row { print $2 }'; }
