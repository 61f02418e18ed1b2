#!/usr/bin/env bash
# Builds the Debian packages twice, differently, and checks that the two give the same bytes.
#
# Usage: scripts/reproducible.sh [OUT]
#   Needs the upstream tarball beside the tree (scripts/orig-tarball.sh), dpkg-dev and the
#   Build-Depends; as root, the second build runs as the user nobody in a host name of its own.
# The tree (without build*/ and .git) and the tarball are copied twice below OUT (default: a new
# folder in /var/tmp) and built there with `dpkg-buildpackage -us -uc`:
#   first:  OUT/first,                     umask 022, TZ UTC,        LANG C.UTF-8, tests run
#   second: OUT/second/at/another/depth,   umask 002, TZ UTC-13:45,  LC_ALL C,     nocheck
# Both take SOURCE_DATE_EPOCH from debian/changelog (dpkg-buildpackage sets it). Every .deb of the
# first must equal the second's byte for byte; where one differs, diffoscope (Debian package
# diffoscope-minimal) shows how, if it is installed. Ends with 0 when all are equal.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
version=$(sed -n '1s/^strawlot (\([^)]*\)).*/\1/p' "$top/debian/changelog")
orig=$top/../strawlot_${version%-*}.orig.tar.gz
[ -f "$orig" ] || { echo "reproducible.sh: $orig is missing: run scripts/orig-tarball.sh first" >&2; exit 2; }
out=${1:-$(mktemp -d /var/tmp/strawlot-reproducible.XXXXXX)}
mkdir -p "$out"
out=$(cd "$out" && pwd)
chmod 755 "$out" # the second build's user must reach its folder

# build DIR UMASK DEB_BUILD_OPTIONS ENV...: copies the tree into DIR and builds there.
build() {
    local dir=$1 mask=$2 options=$3
    shift 3
    local as=()
    if [ "$(id -u)" -eq 0 ] && [ "$dir" != "$out/first" ]; then
        as=(runuser -u nobody --)
    fi
    (
        umask "$mask"
        mkdir -p "$dir/strawlot"
        cp "$orig" "$dir/"
        tar -C "$top" --exclude='./build*' --exclude=./.git --exclude=./.cache -cf - . | tar -C "$dir/strawlot" -xf -
        [ ${#as[@]} -eq 0 ] || chown -R nobody "$dir"
        cd "$dir/strawlot"
        start=$SECONDS
        if [ ${#as[@]} -eq 0 ]; then
            env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME="$dir" DEB_BUILD_OPTIONS="$options" "$@" \
                dpkg-buildpackage -us -uc >"$dir/build.log" 2>&1
        else
            # Another host name too, in a UTS namespace of its own.
            unshare --uts sh -c 'echo strawlot-elsewhere >/proc/sys/kernel/hostname && exec "$@"' sh \
                "${as[@]}" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME="$dir" DEB_BUILD_OPTIONS="$options" "$@" \
                dpkg-buildpackage -us -uc >"$dir/build.log" 2>&1
        fi || { tail -40 "$dir/build.log"; echo "build in $dir failed (log: $dir/build.log)"; exit 1; }
        echo "built in $dir in $((SECONDS - start)) s: $(cd "$dir" && echo *.deb)"
    )
}

build "$out/first" 022 "parallel=2" TZ=UTC LANG=C.UTF-8
build "$out/second/at/another/depth" 002 "nocheck parallel=2" TZ=UTC-13:45 LC_ALL=C

status=0
for deb in "$out"/first/*.deb; do
    other=$out/second/at/another/depth/$(basename "$deb")
    if cmp -s "$deb" "$other"; then
        echo "same bytes: $(basename "$deb") $(sha256sum <"$deb" | cut -c1-16)"
    else
        status=1
        echo "DIFFERENT: $(basename "$deb")"
        if command -v diffoscope >/dev/null; then
            diffoscope --text - "$deb" "$other" | head -200 || true
        else
            echo "(install diffoscope-minimal to see how)"
        fi
    fi
done
exit "$status"
