#pragma once
#include <QString>

// Text read from a file on its way to a terminal: a control character in a
// lock file's program name or an entry name would move the cursor, clear the
// screen or retitle the window, so each is shown as an escape instead.
class TerminalText {
  public:
    // Control characters (C0, DEL, C1) as "\xHH"; everything else as it is
    // (a backslash too: raw data entry names hold them as folder separators).
    static QString Escaped(const QString& text);
};
