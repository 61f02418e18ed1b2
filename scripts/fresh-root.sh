#!/usr/bin/env bash
# Runs a command in the project as a newcomer's machine sees it: a fresh minimal Debian root made
# with debootstrap, holding a clone of the committed HEAD and nothing else.
#
# Usage (as root): scripts/fresh-root.sh [--user] [--keep] RELEASE COMMAND...
#   scripts/fresh-root.sh trixie ./test.sh
#   scripts/fresh-root.sh --user bookworm ./play.sh
#
# RELEASE is a Debian release debootstrap knows (bookworm, trixie, ...). The clone lies in
# /home/player/strawlot and COMMAND runs there, as root, or with --user as the normal user
# "player". /proc, /sys, /dev, /dev/pts and /dev/shm are mounted in a mount and PID namespace of
# the script's own, so they vanish, along with every process left running, when COMMAND ends. The
# root is removed afterwards unless --keep is given; its path is printed either way. The script
# ends with COMMAND's status.
#
# Environment: MIRROR (default http://deb.debian.org/debian); CACHE, a folder where debootstrap
# keeps the base system's packages between runs (the root itself is still made afresh); CI is
# passed on to COMMAND when set.
set -euo pipefail

as_user=0 keep=0
while [ $# -gt 0 ]; do
    case "$1" in
        --user) as_user=1; shift ;;
        --keep) keep=1; shift ;;
        -*) echo "unknown option $1" >&2; exit 2 ;;
        *) break ;;
    esac
done
if [ $# -lt 2 ]; then
    sed -n '5,8p' "$0" >&2
    exit 2
fi
release=$1
shift
[ "$(id -u)" -eq 0 ] || { echo "fresh-root.sh must run as root (debootstrap, chroot, mounts)" >&2; exit 2; }
command -v debootstrap >/dev/null || { echo "debootstrap is missing: apt-get install debootstrap" >&2; exit 2; }

top=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
head=$(git -C "$top" rev-parse HEAD)
root=$(mktemp -d "/var/tmp/strawlot-$release.XXXXXX")
chmod 755 "$root" # it becomes /, which every user must be able to enter
echo "fresh root: $root (commit $head)"

still_mounted() { grep -q " $root/" /proc/mounts; }
cleanup() {
    if [ "$keep" -eq 1 ]; then
        echo "kept $root"
    elif still_mounted; then
        echo "something is still mounted below $root; not removing it" >&2
    else
        rm -rf --one-file-system "$root"
    fi
}
trap cleanup EXIT

start=$SECONDS
cache_option=()
if [ -n "${CACHE:-}" ]; then
    mkdir -p "$CACHE"
    cache_option=(--cache-dir="$(realpath "$CACHE")")
fi
debootstrap --variant=minbase "${cache_option[@]}" "$release" "$root" "${MIRROR:-http://deb.debian.org/debian}" \
    >"$root.debootstrap.log" 2>&1 || { tail -20 "$root.debootstrap.log" >&2; exit 1; }
rm -f "$root.debootstrap.log"
cp /etc/resolv.conf "$root/etc/resolv.conf"
chroot "$root" useradd --create-home --shell /bin/bash player
git clone --quiet --no-checkout "$top" "$root/home/player/strawlot"
git -C "$root/home/player/strawlot" checkout --quiet --detach "$head"
chroot "$root" chown -R player:player /home/player/strawlot
echo "root made in $((SECONDS - start)) s"

if [ "$as_user" -eq 1 ]; then
    who=(--userspec=player:player) home=/home/player
else
    who=() home=/root
fi
environment=(HOME="$home" PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8
             TERM="${TERM:-dumb}")
[ -n "${CI:-}" ] && environment+=(CI="$CI")

start=$SECONDS
status=0
unshare --mount --propagation private --pid --fork --kill-child -- /bin/bash -euc '
    root=$1; shift
    mount -t proc proc "$root/proc"
    mount --rbind /sys "$root/sys"
    mount --rbind /dev "$root/dev"
    mount -t devpts -o newinstance,ptmxmode=0666 devpts "$root/dev/pts"
    mount -t tmpfs -o mode=1777 shm "$root/dev/shm"
    exec chroot "$@"
' fresh-root "$root" "${who[@]}" "$root" /usr/bin/env -i "${environment[@]}" \
    /bin/bash -c 'cd /home/player/strawlot && exec "$@"' command "$@" || status=$?
echo "command ended with status $status after $((SECONDS - start)) s"
exit "$status"
