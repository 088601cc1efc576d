#!/usr/bin/env bash
# Runs one test program on a real X server (Xvfb) under the openbox window
# manager, so that key presses and clicks travel the way a user's do: through
# X, the window manager's focus and Qt's xcb platform, which the offscreen
# platform of the other tests skips.
set -euo pipefail
prog="$1"
shift
for tool in xvfb-run Xvfb openbox xdotool xprop; do
  command -v "$tool" >/dev/null || { echo "under_x: $tool is missing (scripts/deps installs it)" >&2; exit 1; }
done
export QT_QPA_PLATFORM=xcb
export VXG_UNDER_X=1
unset WAYLAND_DISPLAY
# The window manager must own the screen before the first window maps, or
# that window is placed and focused by nobody.
exec xvfb-run -a -s "-screen 0 1280x900x24 -nolisten tcp" bash -c '
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.05
  done
  "$@"
  status=$?
  kill "$wm" 2>/dev/null
  exit $status
' under_x "$prog" "$@"
