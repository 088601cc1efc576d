#pragma once
#include "gui/ElementRows.h"

#include <QObject>
#include <QString>

class GraphicDB;
class QTreeWidget;
class QTreeWidgetItem;

// The tree left of the list: the open file at its root, a node per section
// and a node per element slot ("TXUR_001A" is slot 0x1A of the textures).
// Every node carries its section and element index, so the selection is
// read from the nodes, never parsed back from their text.
class SectionTree : public QObject {
    Q_OBJECT
  public:
    static constexpr int ElementRole =
        ElementRows::ElementRole;                       // slot index; -1 on the root and section nodes
    static constexpr int SectionRole = ElementRole + 1; // section index; -1 on the root

    SectionTree(QTreeWidget& tree, const GraphicDB& db, QObject* parent = nullptr);

    QTreeWidget& widget() { return m_tree; }

    // Shows "no VXG file loaded" until a database is built.
    void ShowEmpty();
    // Fills the tree for the open database, its root named `rootName`. A
    // rebuild of the same file keeps the section nodes the user opened and
    // the tree's scroll; the cursor goes to `section` (the root for -1).
    void Build(const QString& rootName, int section);
    // Builds anew under the same root name, after elements were added or dropped.
    void Rebuild(int section);
    // Whether every section and element of the database has its node.
    bool Matches() const;
    void SetRootName(const QString& name);

    int SelectedSection() const;
    int SelectedElement() const;
    // The first section whose name starts with the code of `name` (its first
    // four characters) and has slot `element`.
    void SelectElement(const QByteArray& name, int element);
    void SelectSection(const QByteArray& name);

  signals:
    // The cursor moved to another node (or the tree was rebuilt on it).
    void selectionChanged();

  private:
    QTreeWidgetItem* root() const;
    void select(QTreeWidgetItem* item);

    QTreeWidget& m_tree;
    const GraphicDB& m_db;
};
