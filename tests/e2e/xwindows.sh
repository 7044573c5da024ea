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

# Prints the ids of the program's visible windows (one a line) once there are at least $1 of
# them, waiting up to 15 seconds; returns 1 when they do not come.
wait_window_count() {
    local found
    for _ in $(seq 1 150); do
        found=$(xdotool search --onlyvisible --class ostrel 2>/dev/null || true)
        [ "$(printf '%s\n' "$found" | grep -c .)" -ge "$1" ] && { printf '%s\n' "$found"; return 0; }
        sleep 0.1
    done
    return 1
}

# A first start of program in the current directory: Enter answers its question, so that it
# creates ostrel.ini with every default; the program is ended once its main window shows.
create_settings() {
    local pid box
    "$1" &
    pid=$!
    box=$(wait_for_window --class ostrel) || { echo "no box appeared"; kill $pid; return 1; }
    xdotool windowfocus --sync "$box" key Return
    wait_for_window --name '^Ostrel$' >/dev/null || { echo "no main window"; kill $pid; return 1; }
    kill $pid && wait $pid 2>/dev/null || true
}

# Starts program (sets pid), waits for its main window (sets main), places it at the screen's top
# left in the size WIDTH HEIGHT and sets X, Y, WIDTH and HEIGHT from where it then lies; returns 1
# when no main window shows.
start_main_window() { # program, width, height
    "$1" &
    pid=$!
    main=$(wait_for_window --name '^Ostrel$') || return 1
    xdotool windowmove --sync "$main" 0 0 windowsize --sync "$main" "$2" "$3"
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$main")"
}

# Drags with the first mouse button from one point to another in small steps, as a hand does.
drag_between() { # x1, y1, x2, y2
    xdotool mousemove --sync "$1" "$2" mousedown 1
    for step in $(seq 1 20); do
        xdotool mousemove --sync $(($1 + ($3 - $1) * step / 20)) $(($2 + ($4 - $2) * step / 20))
        sleep 0.03
    done
    sleep 0.3
    xdotool mouseup 1
}

# Chooses File > Exit with the keyboard in the main window and waits up to 10 seconds for the
# program's process to end; returns 1 when it still runs.
exit_through_menu() { # main window, pid
    xdotool windowfocus --sync "$1" key alt+f
    sleep 0.3
    xdotool key x
    for _ in $(seq 1 100); do
        kill -0 "$2" 2>/dev/null || return 0
        sleep 0.1
    done
    ! kill -0 "$2" 2>/dev/null
}

# Starts a script's run in a scratch directory of its own: sets work (the directory, removed at
# the end) and pid (the program's process, empty until started; ended at the end), and the
# environment the program runs in under the virtual display.
enter_scratch_directory() {
    work=$(mktemp -d)
    pid=""
    trap '[ -n "$pid" ] && kill $pid 2>/dev/null; rm -rf "$work"' EXIT
    cd "$work"
    export PATH=/usr/bin:/bin OSTREL_INI= QT_QPA_PLATFORM=xcb
}

# Moves the pointer to X Y of the screen and waits for it there, only when it is elsewhere: a move
# to where it already is brings no motion to wait for, and xdotool would wait for one in vain.
point_at() { # x, y
    local here
    here=$(xdotool getmouselocation | sed -n 's/^x:\([0-9]*\) y:\([0-9]*\) .*/\1 \2/p')
    [ "$here" = "$1 $2" ] || xdotool mousemove --sync "$1" "$2"
}

# Clicks mouse button 1 at X Y of the screen.
click_at() { # x, y
    point_at "$1" "$2"
    xdotool click 1
}
