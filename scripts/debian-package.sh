#!/usr/bin/env bash
# Makes and checks the Debian packages as a packager would, in a fresh root of a Debian release.
#
# Usage: scripts/fresh-root.sh trixie scripts/debian-package.sh     (or bookworm)
# In the fresh root, as root: cuts the upstream tarball from HEAD (with git, purged again before
# the build), installs build-essential and exactly the Build-Depends (apt-get build-dep on
# debian/control), then:
#   1. scripts/reproducible.sh: dpkg-buildpackage -us -uc twice, the first running the tests
#      through dh_auto_test, the second elsewhere and otherwise, the .debs compared byte for byte;
#   2. lintian on the first build's .changes (source and binary packages): no error, no warning;
#   3. appstreamcli validate --pedantic --no-net on the packaged AppStream file;
#   4. autopkgtest on the built .debs and this tree, on the null (this system) backend;
#   5. scripts/purge-check.sh: dpkg --purge leaves the system's file list as it was.
# Every step runs even when one before it failed; the summary names each one's result, and the
# script ends with 1 when any failed.
set -uo pipefail
cd "$(dirname "$0")/.."
export DEBIAN_FRONTEND=noninteractive
out=/var/tmp/strawlot-debian
version=$(sed -n '1s/^strawlot (\([^)]*\)).*/\1/p' debian/changelog)
arch=$(dpkg --print-architecture)
release=$(. /etc/os-release && echo "Debian $VERSION_ID")
summary=()
result() { # NAME STATUS [DETAIL]
    local word=passed
    [ "$2" -eq 0 ] || word="FAILED ($2)"
    summary+=("$1: $word${3:+, $3}")
    echo "== $1: $word${3:+, $3}"
}
quiet_apt() { apt-get -y -qq -o Dpkg::Use-Pty=0 --no-install-recommends "$@" >/dev/null; }

apt-get update -qq
quiet_apt install git
git config --global --add safe.directory "$PWD" # the clone is the user player's
scripts/orig-tarball.sh HEAD || exit 1
quiet_apt purge --autoremove git
quiet_apt install build-essential
quiet_apt build-dep ./ || exit 1
echo "installed: $(dpkg-query -W -f='${db:Status-Abbrev}\n' | grep -c '^ii') packages"

start=$SECONDS
scripts/reproducible.sh "$out"
result "dpkg-buildpackage -us -uc twice, .debs identical (scripts/reproducible.sh)" $? "$((SECONDS - start)) s"
first=$out/first
grep -E '^(Test project|[0-9]+% tests passed|Total Test time)' "$first/build.log"
changes=$first/strawlot_${version}_$arch.changes
debs=("$first"/*.deb)
[ -f "$changes" ] || { printf '%s\n' "${summary[@]}"; exit 1; }

quiet_apt install lintian
echo "== lintian $(lintian --version | sed 's/^Lintian v//') on $(basename "$changes")"
lintian --display-info --tag-display-limit 0 "$changes" | tee "$out/lintian.txt"
errors=$(grep -c '^E: ' "$out/lintian.txt")
warnings=$(grep -c '^W: ' "$out/lintian.txt")
infos=$(grep -c '^I: ' "$out/lintian.txt")
result "lintian --display-info $(basename "$changes")" $((errors + warnings)) \
    "$errors errors, $warnings warnings, $infos informational"

work=$(mktemp -d)
dpkg-deb -x "$first/strawlot_${version}_$arch.deb" "$work"
appstreamcli validate --pedantic --no-net "$work"/usr/share/metainfo/*.metainfo.xml
result "appstreamcli validate --pedantic --no-net (appstream $(dpkg-query -W -f='${Version}' appstream))" $?
rm -rf "$work"

quiet_apt install autopkgtest
start=$SECONDS
autopkgtest "${debs[@]}" "$PWD" -- null
result "autopkgtest <debs> <tree> -- null" $? "$((SECONDS - start)) s"

scripts/purge-check.sh "$first/strawlot_${version}_$arch.deb"
result "scripts/purge-check.sh" $?

echo "== $release, strawlot $version"
printf '%s\n' "${summary[@]}"
! printf '%s\n' "${summary[@]}" | grep -q FAILED
