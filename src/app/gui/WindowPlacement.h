#pragma once

class QSplitter;
class QWidget;

// Where the main window stands: a first start takes most of its screen,
// centred; later starts come back where the last run closed, brought inside
// the current screen with the title bar on it.
class WindowPlacement {
  public:
    // At least the described size, larger when the screen allows, never more
    // than the screen: on a small or scaled screen the controls give up their
    // preferred widths first (all but `keepWidth`), `list` included.
    static void FitToScreen(QWidget& window, QSplitter& split, QWidget& keepWidth, QWidget& list);
    static void Restore(QWidget& window);
    static void Save(const QWidget& window);
};
