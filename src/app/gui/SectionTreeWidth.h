#pragma once
#include <QString>

class QTreeWidget;

// The section tree shows every name whole, in any font and at any screen
// scale: its column is never narrower than the widest name (a narrower tree
// scrolls sideways instead of cutting "TXUR_001A" to "TXUR_0..."), and the
// tree never gets narrower than its section and element names with the
// scroll bar beside them. The root's file name may be long: it widens the
// column, not the tree.
class SectionTreeWidth {
  public:
    // After the tree was (re)built or its font changed.
    static void Fit(QTreeWidget& tree);
    // Room from the tree's left edge to the end of a name at `depth` (0: the root).
    static int NameRoom(const QTreeWidget& tree, int depth, const QString& name);
    // Room of the widest element name under a section, "TXUR_" and four hex digits.
    static int ElementRoom(const QTreeWidget& tree, const QString& sectionName);
};
