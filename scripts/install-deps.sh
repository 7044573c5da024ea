#!/usr/bin/env bash
# Installs the Debian packages that Ostrel needs and that are not installed yet: those that
# build and run the program, and with "tests" (the default) also those of the tests, the
# benchmarks and the fuzzing. When nothing is missing, nothing runs as root and nothing is
# fetched; otherwise apt-get runs as root, or through sudo for an ordinary user.
# Usage: scripts/install-deps.sh [program|tests]
set -euo pipefail

program_packages=(build-essential cmake ninja-build pkg-config qt6-base-dev libgl-dev qt6-translations-l10n)
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev clang clang-format-14 xvfb xauth xdotool x11-utils openbox sharutils)
case "${1:-tests}" in
program) wanted=("${program_packages[@]}") ;;
tests) wanted=("${program_packages[@]}" "${test_packages[@]}") ;;
*)
    echo "usage: $0 [program|tests]" >&2
    exit 2
    ;;
esac

missing=()
for package in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    [ "$status" = installed ] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$EUID" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
        echo "Ostrel needs these packages, which are not installed: ${missing[*]}" >&2
        echo "Installing them needs root: run 'apt-get install ${missing[*]}' as root, then this again." >&2
        exit 1
    fi
    as_root=(sudo)
fi
echo "Installing the packages Ostrel needs: ${missing[*]}"

# Runs apt-get as root; while another package manager (an automatic update, say) holds apt's
# lock, waits for it (up to ten minutes) instead of failing.
apt_get() {
    local output
    for ((attempt = 0; attempt < 120; attempt++)); do
        if output=$("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -qq -o DPkg::Lock::Timeout=600 "$@" 2>&1); then
            return 0
        fi
        if [[ "$output" != *"Could not get lock"* ]]; then
            printf '%s\n' "$output" >&2
            return 1
        fi
        [ $attempt -eq 0 ] && echo "Another package manager is at work; waiting for it to finish..."
        sleep 5
    done
    printf '%s\n' "$output" >&2
    return 1
}
apt_get update
apt_get install -y --no-install-recommends "${missing[@]}"
