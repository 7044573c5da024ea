# Shared by the scripts that drive the program on a virtual display (sourced, not run).

# Prints the id of the first visible window that `xdotool search --onlyvisible ARGS...` finds,
# waiting for it up to 15 seconds; returns 1 when none appears.
wait_for_window() {
    local id
    for _ in $(seq 1 150); do
        id=$(xdotool search --onlyvisible "$@" 2>/dev/null | head -n 1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}
