#!/usr/bin/env bash
# Fails when an include runs against the layering of src/:
#   db/                     includes nothing of ours but db/
#   descriptor/             the .inf descriptor and saving a database with it: db/ only
#   core layers             (descriptor catalog texture font text tools selfupdate theme check) include db/ and
#                           each other, never a gui/ folder, app/, cli/ or sample/; and their graph has no loop
#   check/                  the whole-database check, the top core layer: no other core layer includes it
#   gui/                    the GUI base: core layers and itself
#   LAYER/gui/              core layers, gui/ and its own LAYER/gui/: never another family or app/
#   cli/, sample/           core layers (cli/ also sample/), no widgets
#   app/                    anything but cli/
set -u
src="${1:-$(cd "$(dirname "$0")/../../src" && pwd)}"
core="descriptor catalog texture font text tools selfupdate theme check"
bad=0
edges=$(mktemp)
trap 'rm -f "$edges"' EXIT

fail() { echo "layering: $1"; bad=1; }

is_core() { case " $core " in *" $1 "*) return 0 ;; esac; return 1; }

# The layer a file or an included path belongs to: "db", "texture", "texture/gui", "gui", "app"...
layer_of() {
    local first="${1%%/*}" rest="${1#*/}"
    if [ "${rest%%/*}" = "gui" ] && [ "$first" != "gui" ] && [ "$first" != "app" ]; then echo "$first/gui"; else echo "$first"; fi
}

allowed() {  # from to
    local from="$1" to="$2"
    [ "$from" = "$to" ] && return 0
    [ "$to" = "check" ] && is_core "$from" && return 1
    case "$from" in
        db) return 1 ;;
        descriptor) [ "$to" = "db" ] ;;
        app) [ "$to" != "cli" ] ;;
        gui) [ "$to" = "db" ] || is_core "$to" ;;
        */gui) [ "$to" = "gui" ] || [ "$to" = "db" ] || is_core "$to" || [ "$to" = "${from%/gui}" ] ;;
        cli) [ "$to" = "db" ] || is_core "$to" || [ "$to" = "sample" ] ;;
        sample) [ "$to" = "db" ] || is_core "$to" ;;
        *) [ "$to" = "db" ] || is_core "$to" ;;
    esac
}

while IFS= read -r line; do
    file="${line%%:*}"
    rel="${file#"$src"/}"
    inc=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"${line#*:}")
    case "$inc" in */*) ;; *) continue ;; esac    # generated ui_*.h and local headers
    [ -e "$src/$inc" ] || continue                 # not one of ours
    from=$(layer_of "$rel")
    to=$(layer_of "$inc")
    allowed "$from" "$to" || fail "$rel includes $inc ($from may not include $to)"
    if is_core "$from" && is_core "$to" && [ "$from" != "$to" ]; then echo "$to $from" >>"$edges"; fi
done < <(grep -rH --include='*.h' --include='*.cpp' '^#include "' "$src")

if [ -s "$edges" ] && ! sort -u "$edges" | tsort >/dev/null 2>&1; then
    fail "the core layers include each other in a loop: $(sort -u "$edges" | tr '\n' ';')"
fi
[ $bad -eq 0 ] && echo "layering: every include runs one way"
exit $bad
