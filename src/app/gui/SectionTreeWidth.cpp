#include "app/gui/SectionTreeWidth.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>
#include <algorithm>

namespace {
// Element names are the section's first four letters, "_" and four hex digits.
constexpr int HexDigits = 4;
// The widest section name a database may have, for the tree's width before one is loaded.
const QString WidestSection = QStringLiteral("WWWW0000");
} // namespace

int SectionTreeWidth::NameRoom(const QTreeWidget& tree, int depth, const QString& name) {
    // The style keeps a focus margin on both sides of an item's text.
    const int margin = 2 * (tree.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &tree) + 1);
    const int levels = depth + (tree.rootIsDecorated() ? 1 : 0);
    return levels * tree.indentation() + tree.fontMetrics().horizontalAdvance(name) + margin;
}

int SectionTreeWidth::ElementRoom(const QTreeWidget& tree, const QString& sectionName) {
    int digit = 0;
    for (const QChar c : QStringLiteral("0123456789ABCDEF"))
        digit = std::max(digit, tree.fontMetrics().horizontalAdvance(c));
    return NameRoom(tree, 2, sectionName.left(4) + u'_') + HexDigits * digit;
}

void SectionTreeWidth::Fit(QTreeWidget& tree) {
    int names = std::max(NameRoom(tree, 1, WidestSection), ElementRoom(tree, WidestSection));
    int column = names;
    if (const QTreeWidgetItem* root = tree.topLevelItem(0)) {
        column = std::max(column, NameRoom(tree, 0, root->text(0)));
        for (int s = 0; s < root->childCount(); ++s) {
            const QString section = root->child(s)->text(0);
            names = std::max({names, NameRoom(tree, 1, section), ElementRoom(tree, section)});
        }
    }
    column = std::max(column, names);
    tree.header()->setMinimumSectionSize(column);
    const int bar = tree.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &tree);
    tree.setMinimumWidth(names + bar + 2 * tree.frameWidth());
}
