# Sourced by the other scripts: installs the Debian packages of scripts/packages.txt that are missing and
# sets up the compiler cache. Safe to run again; does nothing when all is in place.

KORVAN_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
export KORVAN_ROOT

korvan_install_packages() {
    local wanted missing=()
    wanted=$(grep -v '^\s*#' "$KORVAN_ROOT/scripts/packages.txt" | grep -v '^\s*$')
    for pkg in $wanted; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

korvan_setup() {
    korvan_install_packages || { echo "Package installation failed" >&2; exit 1; }
    export CCACHE_BASEDIR="$KORVAN_ROOT"
    export CCACHE_NOHASHDIR=1
    export CCACHE_SLOPPINESS=include_file_ctime,include_file_mtime
}

# Configures and builds one preset; extra arguments name targets.
korvan_build() {
    local preset=$1
    shift
    cmake --preset "$preset" -S "$KORVAN_ROOT" >/dev/null || return 1
    cmake --build "$KORVAN_ROOT/build/$preset" -j "${KORVAN_JOBS:-$(nproc)}" "$@"
}

# Starts Xvfb when there is no display, so that window and pixel tests run on any machine.
korvan_ensure_display() {
    [ -n "${DISPLAY:-}" ] && return 0
    local n
    for n in $(seq 90 130); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
        Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp -noreset >/dev/null 2>&1 &
        KORVAN_XVFB_PID=$!
        export DISPLAY=":$n"
        local i
        for i in $(seq 1 50); do
            [ -e "/tmp/.X11-unix/X$n" ] && break
            sleep 0.1
        done
        trap 'kill $KORVAN_XVFB_PID 2>/dev/null' EXIT
        return 0
    done
    echo "No free X display number for Xvfb" >&2
    return 1
}
