#pragma once
#include <QString>

// What only the system can tell about this process or set for it. The one
// place its process calls live (CPU affinity, signals, user ids); where
// they are missing, the C++ library's answer or nothing.
class ThisProcess {
  public:
    // The cores this process may run on (a `taskset` narrows them); at least 1.
    static int UsableCores();
    // Makes a write past the process's file-size limit fail with "File too
    // large" instead of ending the program; systems without that signal
    // already report it as a failed write.
    static void ReportSizeLimitAsError();
    // A folder for this user's run-time files (sockets, locks) beside the
    // temporary files, made private to the user when new; empty where the
    // system keeps no such folder, it cannot be made, or the one found there
    // is a link, another user's or open to others.
    static QString PrivateRuntimeFolder();
    // The width of the terminal standard output is shown on, else the
    // COLUMNS the shell gave; 0 when neither says.
    static int TerminalColumns();
};
