#!/usr/bin/env bash
# Makes the Debian package from this build the way scripts/package does
# (cpack, into a temporary folder: no second build) and has Debian's own
# checker read it. Any lintian error or warning fails; notes are shown only.
# The hardening flags are scripts/package's own build flags, so their notes
# (hardening-no-bindnow, ...) may show here and are not failures.
#   check_package.sh BUILD_DIR
set -u
build="$1"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
for tool in cpack dpkg-deb lintian; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/deps installs it)"; exit 1; }
done
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1; then
    echo "FAIL: cpack"
    cat "$out/cpack.log"
    exit 1
fi
debs=("$out"/vxg-editor_*.deb)
[ -e "${debs[0]}" ] || { echo "FAIL: cpack made no vxg-editor_*.deb"; cat "$out/cpack.log"; exit 1; }
deb="${debs[0]}"
bad=0
# The libraries are private (RUNPATH): the package needs no maintainer script.
scripts=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -E 'postinst|postrm|preinst|prerm')
[ -z "$scripts" ] || { echo "FAIL: maintainer scripts in the package: $scripts"; bad=1; }
# lintian refuses nothing as root but says it would rather not run so.
report=$(lintian --fail-on error,warning --display-info --tag-display-limit 0 "$deb" 2>"$out/lintian.err")
status=$?
[ -z "$report" ] || echo "$report"
grep -v "root privileges" "$out/lintian.err"
if [ $status -ne 0 ] || grep -q '^[EW]: ' <<<"$report"; then
    echo "FAIL: lintian reports errors or warnings on $(basename "$deb")"
    bad=1
fi
[ $bad -eq 0 ] && echo "package: $(basename "$deb") has no lintian error or warning"
exit $bad
