# Strawlot's Debian packages, and the function that installs those missing; sourced by the two commands.

# To build and play. qt6-wayland lets the game run as a native client on a Wayland desktop.
build_packages="cmake ninja-build g++ qt6-base-dev libpulse-dev libgl-dev qt6-qpa-plugins qt6-wayland fonts-lato"
# To run every test as well.
test_packages="libgtest-dev xvfb xauth xdotool python3-xlib pulseaudio pulseaudio-utils pipewire pipewire-pulse wireplumber dbus-daemon desktop-file-utils appstream strace dpkg-dev file lintian weston qt6-charts-dev"
test_packages="$test_packages at-spi2-core python3-pyatspi" # the accessibility bus, for the keyboard game test
test_packages="$test_packages qt6-gtk-platformtheme qt6ct" # GNOME's and qt6ct's themes, for the themes and GNOME screen-reader tests

# Installs with apt-get whatever of the given packages is missing; installs nothing when all are there.
# Without dpkg (not a Debian system) it does nothing: CMake then names what it cannot find.
ensure_packages() {
    if ! command -v dpkg-query >/dev/null; then
        echo "Not a Debian system: install the packages for your system listed in README.md" >&2
        return 0
    fi
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing Debian packages: ${missing[*]}" >&2
        echo "Install them with: sudo apt-get install ${missing[*]}" >&2
        return 1
    fi
    echo "Installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq && apt-get install -y -qq "${missing[@]}"
}
