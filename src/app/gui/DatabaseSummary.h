#pragma once

class ViewHost;

// The root node's view: one row per section with its position in the file as
// last read or written, its size and its slot count.
class DatabaseSummary {
  public:
    static void ShowDatabaseSummary(ViewHost& host);
    // Double-click: shows the section of the cursor row.
    static void SelectSummarySection(ViewHost& host);
};
