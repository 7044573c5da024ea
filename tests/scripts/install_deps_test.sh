#!/usr/bin/env bash
# scripts/install-deps.sh against a fake package system (dpkg-query, apt-get, sudo, sleep on a
# PATH of their own): it installs only the packages that are missing, asks for root only then,
# as root or through sudo, says what to do when it cannot become root, and waits while another
# package manager holds apt's lock. The ordinary user is user 65534 when this runs as root.
# Usage: install_deps_test.sh SOURCE_DIRECTORY
set -euo pipefail
source_dir=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$source_dir/scripts/install-deps.sh" "$work/"
mkdir "$work/bin" "$work/fakes" "$work/state"

# Installed, unless named in state/missing.
cat >"$work/bin/dpkg-query" <<'EOF'
#!/bin/bash
package=${*: -1}
mapfile -t missing <"$STATE/missing"
for name in "${missing[@]}"; do
    [ "$name" = "$package" ] && { echo "dpkg-query: no packages found matching $package" >&2; exit 1; }
done
printf installed
EOF
# Logs each call with the user it runs as; fails with apt's message while state/locked counts.
cat >"$work/bin/apt-get" <<'EOF'
#!/bin/bash
if [ -s "$STATE/locked" ] && [ "$(<"$STATE/locked")" -gt 0 ]; then
    echo $(($(<"$STATE/locked") - 1)) >"$STATE/locked"
    echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4711 (apt-get)" >&2
    exit 100
fi
echo "uid $EUID ${THROUGH_SUDO:-} apt-get $* (DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-})" >>"$STATE/log"
EOF
cat >"$work/fakes/sudo" <<'EOF'
#!/bin/bash
THROUGH_SUDO=sudo exec "$@"
EOF
cat >"$work/bin/sleep" <<'EOF'
#!/bin/bash
echo "slept $1" >>"$STATE/log"
EOF
chmod +x "$work/bin/"* "$work/fakes/"*
for tool in env id; do ln -s "$(command -v $tool)" "$work/bin/$tool"; done

ordinary=()
if [ "$EUID" -eq 0 ]; then
    chown -R 65534:65534 "$work"
    ordinary=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
user_id=$("${ordinary[@]}" id -u)

failures=0
# Runs the script: as (root|user), sudo (yes|no), its argument, then the missing packages.
# Sets status, out (what it printed) and log (the apt-get and sleep calls).
run() {
    local as=$1 sudo=$2 argument=$3
    shift 3
    printf '%s\n' "$@" >"$work/state/missing"
    : >"$work/state/log"
    rm -f "$work/bin/sudo"
    [ "$sudo" = no ] || ln -s "$work/fakes/sudo" "$work/bin/sudo"
    touch "$work/state/locked"
    chmod 666 "$work/state/"*
    local runner=()
    [ "$as" = root ] || runner=("${ordinary[@]}")
    status=0
    out=$("${runner[@]}" /usr/bin/env -i PATH="$work/bin" STATE="$work/state" /bin/bash "$work/install-deps.sh" \
        $argument 2>&1) || status=$?
    log=$(cat "$work/state/log")
}
expect() { # what, condition...
    local what=$1
    shift
    if ! "$@"; then
        echo "FAILED: $what"
        echo "  status $status; printed: $out"
        echo "  calls: $log"
        failures=$((failures + 1))
    fi
}
contains() { [[ "$1" == *"$2"* ]]; }

run user no ""
expect "nothing missing: an ordinary user without sudo is done at once" \
    test "$status" = 0 -a -z "$log" -a -z "$out"
run user yes program
expect "nothing missing: no sudo, no update" test "$status" = 0 -a -z "$log"

run user yes program qt6-base-dev libgtest-dev
expect "the program's missing package, through sudo, after an update" \
    test "$status" = 0 -a "$log" = "uid $user_id sudo apt-get -qq -o DPkg::Lock::Timeout=600 update (DEBIAN_FRONTEND=noninteractive)
uid $user_id sudo apt-get -qq -o DPkg::Lock::Timeout=600 install -y --no-install-recommends qt6-base-dev (DEBIAN_FRONTEND=noninteractive)"
run user yes tests qt6-base-dev libgtest-dev
expect "the tests' packages too" contains "$log" "install -y --no-install-recommends qt6-base-dev libgtest-dev ("

run user no program cmake xauth
expect "without sudo: says what is missing and how to install it, runs nothing" \
    test "$status" = 1 -a -z "$log"
expect "  ... naming the package and root" contains "$out" "not installed: cmake"
expect "  ... and the command" contains "$out" "apt-get install cmake' as root"

echo 2 >"$work/state/locked"
run user yes program cmake
expect "waits while another package manager holds the lock" test "$status" = 0
expect "  ... says so" contains "$out" "waiting for it to finish"
expect "  ... then installs" contains "$log" "slept 5
slept 5
uid $user_id sudo apt-get -qq -o DPkg::Lock::Timeout=600 update"

if [ "$EUID" -eq 0 ]; then
    run root no ""
    expect "nothing missing, as root: no update" test "$status" = 0 -a -z "$log"
    run root no program cmake
    expect "as root: apt-get itself" \
        contains "$log" "uid 0  apt-get -qq -o DPkg::Lock::Timeout=600 install -y --no-install-recommends cmake"
fi
[ $failures -eq 0 ] && echo "install-deps.sh installed only what was missing, as root only then"
exit $((failures > 0))
