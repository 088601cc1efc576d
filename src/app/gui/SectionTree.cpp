/*
 * Mirrors the open database in a QTreeWidget: a root named after the file, a node per section and
 * a child per element slot, each carrying its section and element index in item data roles. Build
 * refills the tree with the widget's signals blocked, so no half-built tree reaches a listener. It
 * then moves the cursor once, which raises selectionChanged exactly once. The Selected readers and
 * the Select methods read and set that cursor, and return -1 or do nothing when no node fits.
 */
#include "app/gui/SectionTree.h"
#include "app/gui/SectionTreeWidth.h"
#include "db/GraphicDB.h"

#include <QScrollBar>
#include <QSet>
#include <QTreeWidget>

SectionTree::SectionTree(QTreeWidget& tree, const GraphicDB& db, QObject* parent)
    : QObject(parent), m_tree(tree), m_db(db) {
    // The tree's currentItemChanged drives this class's own selectionChanged signal; the item
    // arguments are dropped, and listeners read the cursor back through SelectedSection and
    // SelectedElement.
    connect(&m_tree, &QTreeWidget::currentItemChanged, this, &SectionTree::selectionChanged);
    ShowEmpty();
}

void SectionTree::ShowEmpty() {
    // The placeholder item has no role data, so while it is current both Selected readers return
    // -1.
    const QSignalBlocker block(&m_tree);
    m_tree.clear();
    m_tree.addTopLevelItem(new QTreeWidgetItem({QStringLiteral("no VXG file loaded")}));
    SectionTreeWidth::Fit(m_tree);
}

QTreeWidgetItem* SectionTree::root() const {
    return m_tree.topLevelItem(0);
}

void SectionTree::Build(const QString& rootName, int section) {
    QSet<QString> open;
    // Open sections carry over only when the old root bears the same name, and they are matched by
    // section name, not by index.
    if (QTreeWidgetItem* old = root(); old && old->text(0) == rootName)
        for (int s = 0; s < old->childCount(); ++s)
            if (old->child(s)->isExpanded())
                open.insert(old->child(s)->text(0));
    // Taken before clear(), which resets the scroll bar.
    const int treeScroll = m_tree.verticalScrollBar()->value();
    QTreeWidgetItem* top = nullptr;
    {
        const QSignalBlocker block(&m_tree);
        m_tree.clear();
        top = new QTreeWidgetItem({rootName});
        top->setData(0, SectionRole, -1);
        top->setData(0, ElementRole, -1);
        QList<QTreeWidgetItem*> sections;
        for (int s = 0; s < m_db.GetSectionCount(); ++s) {
            const QByteArray name = m_db.GetSectionName(s);
            auto* node = new QTreeWidgetItem({QString::fromLatin1(name)});
            node->setData(0, SectionRole, s);
            node->setData(0, ElementRole, -1);
            // An element label is the section's first four characters, "_" and the slot in
            // upper-case hex padded to four digits: slot 26 of "TXUR..." gives "TXUR_001A".
            // rightJustified never truncates, so a slot above 0xFFFF shows more digits.
            const QString prefix = QString::fromLatin1(name.left(4)) + u'_';
            QList<QTreeWidgetItem*> elements;
            const int count = m_db.GetElementCount(s);
            elements.reserve(count);
            for (int e = 0; e < count; ++e) {
                auto* child =
                    new QTreeWidgetItem({prefix + QString::number(e, 16).toUpper().rightJustified(4, u'0')});
                child->setData(0, SectionRole, s);
                child->setData(0, ElementRole, e);
                elements.append(child);
            }
            node->addChildren(elements);
            sections.append(node);
        }
        top->addChildren(sections);
        m_tree.addTopLevelItem(top);
        // Fitted only after all sections are added, so their names count toward the width.
        SectionTreeWidth::Fit(m_tree);
        top->setExpanded(true);
        for (QTreeWidgetItem* node : sections)
            if (open.contains(node->text(0)))
                node->setExpanded(true);
        m_tree.verticalScrollBar()->setValue(treeScroll);
    }
    // A section index out of range, including -1, puts the cursor on the root.
    QTreeWidgetItem* target = section >= 0 && section < top->childCount() ? top->child(section) : top;
    // setCurrentItem on the item that is already current raises no change, so the signal is sent
    // directly and listeners still refresh.
    if (m_tree.currentItem() == target)
        emit selectionChanged();
    else
        m_tree.setCurrentItem(target);
}

void SectionTree::Rebuild(int section) {
    const QTreeWidgetItem* top = root();
    // With no root, an empty name is passed and no open sections are carried over.
    Build(top ? top->text(0) : QString(), section);
}

bool SectionTree::Matches() const {
    const QTreeWidgetItem* top = root();
    // Only node counts are compared, not names.
    bool matches = top && top->childCount() == m_db.GetSectionCount();
    for (int i = 0; matches && i < m_db.GetSectionCount(); ++i)
        matches = top->child(i)->childCount() == m_db.GetElementCount(i);
    return matches;
}

void SectionTree::SetRootName(const QString& name) {
    if (QTreeWidgetItem* top = root())
        top->setText(0, name);
}

int SectionTree::SelectedSection() const {
    const QTreeWidgetItem* item = m_tree.currentItem();
    const QVariant section = item ? item->data(0, SectionRole) : QVariant();
    return section.isValid() ? section.toInt() : -1;
}

int SectionTree::SelectedElement() const {
    const QTreeWidgetItem* item = m_tree.currentItem();
    const QVariant element = item ? item->data(0, ElementRole) : QVariant();
    return element.isValid() ? element.toInt() : -1;
}

void SectionTree::select(QTreeWidgetItem* item) {
    if (item)
        m_tree.setCurrentItem(item);
}

void SectionTree::SelectElement(const QByteArray& name, int element) {
    const QString code = QString::fromLatin1(name.left(4));
    QTreeWidgetItem* top = root();
    // A negative element selects nothing. A section whose code matches but has too few slots is
    // skipped, so a later section with the same code can still match.
    for (int s = 0; top && element >= 0 && s < top->childCount(); ++s) {
        QTreeWidgetItem* node = top->child(s);
        if (node->text(0).left(4) == code && element < node->childCount())
            return select(node->child(element));
    }
}

void SectionTree::SelectSection(const QByteArray& name) {
    QTreeWidgetItem* top = root();
    for (int s = 0; top && s < top->childCount(); ++s)
        if (top->child(s)->text(0) == QString::fromLatin1(name))
            return select(top->child(s));
}
