#!/usr/bin/env bash
# Cuts the upstream tarball of the Debian source package from a tag of this repository.
#
# Usage: scripts/orig-tarball.sh [REF]
#   REF defaults to the tag v<upstream version> of debian/changelog's newest entry (v1.0.0, say);
#   give HEAD, or any commit, to package something not yet tagged.
# Writes ../strawlot_<upstream version>.orig.tar.gz beside the tree, as dpkg-source wants it: the
# committed files of REF without debian/, under strawlot-<version>/. The same REF always gives the
# same bytes (git archive stamps the commit's time and compresses with its own gzip).
set -euo pipefail
cd "$(dirname "$0")/.."
version=$(sed -n '1s/^strawlot (\([^)]*\)).*/\1/p' debian/changelog)
upstream=${version%-*}
ref=${1:-v$upstream}
git rev-parse --verify --quiet "$ref^{commit}" >/dev/null || {
    echo "orig-tarball.sh: no commit '$ref' (tag the release, or name a commit: scripts/orig-tarball.sh HEAD)" >&2
    exit 2
}
out=../strawlot_$upstream.orig.tar.gz
git archive --format=tar.gz --prefix="strawlot-$upstream/" -o "$out" "$ref" -- . ':(exclude)debian'
echo "$out from $(git rev-parse --short "$ref^{commit}") ($ref)"
