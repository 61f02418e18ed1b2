#!/usr/bin/env bash
# Installs Strawlot's package, purges it, and checks that the system's files are as before.
#
# Usage (as root, on a system to spare, such as a fresh root): scripts/purge-check.sh strawlot_*.deb
# First the package is installed with apt (bringing its dependencies) and purged, so that the
# dependencies stay and only the package itself comes and goes. Then the list of every file and
# folder on the root file system (with its type, owner and mode; /proc, /sys, /dev, /run, /tmp,
# /var/tmp, the home folders and dpkg's and apt's own books left out) is taken, the package
# installed with dpkg and purged with `dpkg --purge`, and the list taken again: the two must be
# equal, and no path the package holds may be left. Ends with 0 when nothing is left.
set -euo pipefail
[ $# -eq 1 ] || { sed -n '4,4p' "$0" >&2; exit 2; }
deb=$(realpath "$1")
[ "$(id -u)" -eq 0 ] || { echo "purge-check.sh must run as root" >&2; exit 2; }
package=$(dpkg-deb -f "$deb" Package)
export DEBIAN_FRONTEND=noninteractive

files() {
    find / -xdev \( -path /proc -o -path /sys -o -path /dev -o -path /run -o -path /tmp -o -path /var/tmp \
        -o -path /root -o -path /home -o -path /var/lib/dpkg -o -path /var/lib/apt -o -path /var/cache/apt \
        -o -path /var/log \) -prune -o -printf '%y %u:%g %m %p\n' | LC_ALL=C sort
}

apt-get install -y -qq --no-install-recommends "$deb" >/dev/null
dpkg --purge "$package" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
files >"$work/before"
dpkg -i "$deb" >/dev/null
dpkg-query -L "$package" >"$work/held"
files >"$work/installed"
dpkg --purge "$package" >/dev/null
files >"$work/after"

added=$(comm -13 "$work/before" "$work/installed" | wc -l)
echo "installed: $added paths more than before"
status=0
if ! diff -u "$work/before" "$work/after"; then
    echo "the file list after dpkg --purge differs from the one before the install (above)"
    status=1
fi
cut -d' ' -f4- "$work/before" >"$work/before.paths"
while read -r path; do
    [ "$path" = /. ] && continue # dpkg lists the root folder as "/."
    if [ -e "$path" ] && ! grep -qxF "$path" "$work/before.paths"; then
        echo "left behind: $path"
        status=1
    fi
done <"$work/held"
[ "$status" -eq 0 ] && echo "purged: the file list is as before the install, none of the package's $(wc -l <"$work/held") paths left"
exit "$status"
