#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks the installed tree as a
# desktop and a user would see it: both programs run from there, the desktop
# entry and the MIME type are valid, the manual pages render.
#   check_install.sh BUILD_DIR SAMPLE_DB
set -u
build="$1"
sample="$2"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
bad=0
fail() { echo "FAIL: $1"; bad=1; }
check() { if "$@" >"$prefix/.err" 2>&1; then :; else fail "$* ($(head -c 400 "$prefix/.err"))"; fi; }

cmake --install "$build" --prefix "$prefix/usr" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }

for f in bin/vxg-editor bin/vxgtool lib/vxg-editor/libvxgcore.so lib/vxg-editor/libvxggui.so \
         share/applications/vxg-editor.desktop share/mime/packages/vxg-editor.xml \
         share/icons/hicolor/scalable/apps/vxg-editor.svg share/icons/hicolor/48x48/apps/vxg-editor.png \
         share/icons/hicolor/256x256/apps/vxg-editor.png share/man/man1/vxgtool.1.gz share/man/man1/vxg-editor.1.gz \
         share/bash-completion/completions/vxgtool lib/vxg-editor/installed \
         share/metainfo/org.example.vxg_editor.metainfo.xml share/doc/vxg-editor/copyright \
         share/doc/vxg-editor/changelog.Debian.gz; do
    [ -e "$prefix/usr/$f" ] || fail "not installed: $f"
done

# The programs run from the installed tree alone, on the installed libraries.
export QT_QPA_PLATFORM=offscreen
tool="$prefix/usr/bin/vxgtool"
check "$tool" --version
check "$prefix/usr/bin/vxg-editor" --help
check "$tool" sample "$prefix/s.vxg"
cmp -s "$prefix/s.vxg" "$sample" || fail "the installed vxgtool writes another sample"
check "$tool" info "$prefix/s.vxg"
if ldd "$tool" "$prefix/usr/bin/vxg-editor" | grep -q "$build"; then
    fail "an installed program still loads libraries from the build tree"
fi

check desktop-file-validate "$prefix/usr/share/applications/vxg-editor.desktop"
# AppStream: no error, warning or note of any kind, and it names the installed desktop entry.
metainfo="$prefix/usr/share/metainfo/org.example.vxg_editor.metainfo.xml"
validation=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || fail "appstreamcli: $validation"
if grep -q '^[EWIP]: ' <<<"$validation"; then fail "appstreamcli: $validation"; fi
grep -q "<launchable type=\"desktop-id\">vxg-editor.desktop</launchable>" "$metainfo" || fail "metainfo: no launchable"
# The changelog names the program's own version.
version=$("$prefix/usr/bin/vxgtool" --version | grep -o '[0-9][0-9.]*' | head -1)
zcat "$prefix/usr/share/doc/vxg-editor/changelog.Debian.gz" | head -1 | grep -q "^vxg-editor ($version-[0-9]*) " ||
    fail "changelog.Debian.gz does not start with version $version"
check xmllint --noout "$prefix/usr/share/mime/packages/vxg-editor.xml"
# The MIME database compiler rejects what desktops would not understand.
mkdir -p "$prefix/mime/packages"
cp "$prefix/usr/share/mime/packages/vxg-editor.xml" "$prefix/mime/packages/"
check update-mime-database "$prefix/mime"
[ -e "$prefix/mime/application/x-vxg-database.xml" ] || fail "the MIME type was not compiled"

for page in vxgtool vxg-editor; do
    gzip -t "$prefix/usr/share/man/man1/$page.1.gz" || fail "$page.1.gz is not gzip"
    out=$(MANWIDTH=100 man -l "$prefix/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
    [ -z "$out" ] || fail "man -l $page.1.gz: $out"
done
# Every command is in vxgtool's manual page, and every option the command's
# synopsis shows is in the page and offered by the completion.
page=$(MANWIDTH=200 man -l "$prefix/usr/share/man/man1/vxgtool.1.gz" 2>/dev/null)
completion="$prefix/usr/share/bash-completion/completions/vxgtool"
for cmd in $("$tool" --help | sed -n '/^Commands:/,/^$/{s/^  \([a-z][a-z0-9-]*\) .*/\1/p}'); do
    grep -q -- "$cmd" <<<"$page" || fail "vxgtool.1 lacks the command $cmd"
    offered=$(PATH="$prefix/usr/bin:$PATH" bash -c 'source "$1"; COMP_WORDS=(vxgtool "$2" -); COMP_CWORD=2; _vxgtool;
                                                   printf "%s\n" "${COMPREPLY[@]}"' _ "$completion" "$cmd" 2>&1)
    for option in $("$tool" "$cmd" --help | head -n 1 | grep -o -- '[ [|]--*[a-z][a-z0-9-]*' | cut -c2- | sort -u); do
        grep -qx -- "$option" <<<"$offered" || fail "the completion of $cmd lacks $option"
        grep -q -- "^ *$option" <<<"$page" || fail "vxgtool.1 lacks $cmd's option $option"
    done
done

# The completion offers commands and a command's options.
completions=$(PATH="$prefix/usr/bin:$PATH" bash -c 'source "$1"; COMP_WORDS=(vxgtool tex); COMP_CWORD=1; _vxgtool; echo "${COMPREPLY[*]}";
                       COMP_WORDS=(vxgtool texture-export --); COMP_CWORD=2; _vxgtool; echo "${COMPREPLY[*]}"' \
              _ "$prefix/usr/share/bash-completion/completions/vxgtool" 2>&1)
grep -q "textures" <<<"$completions" || fail "completion of commands: $completions"
grep -q -- "--png" <<<"$completions" || fail "completion of options: $completions"
# A file name with a blank is one candidate, not two.
mkdir -p "$prefix/names" && touch "$prefix/names/my theme.vxg"
spaced=$(cd "$prefix/names" && bash -c 'source "$1"; COMP_WORDS=(vxgtool info my); COMP_CWORD=2; _vxgtool;
                                        printf "%s\n" "${#COMPREPLY[@]}" "${COMPREPLY[@]}"' \
         _ "$prefix/usr/share/bash-completion/completions/vxgtool" 2>&1)
[ "$spaced" = $'1\nmy theme.vxg' ] || fail "completion of a name with a blank: $spaced"
check shellcheck -s bash "$prefix/usr/share/bash-completion/completions/vxgtool"

[ $bad -eq 0 ] && echo "install: every installed file is in place and works"
exit $bad
