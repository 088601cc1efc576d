#include "catalog/gui/SectionListView.h"
#include "catalog/gui/GenericElementView.h"

#include <QHash>
#include <QStandardItemModel>
#include <memory>

SectionListView& SectionListView::For(ViewParameter& type) {
    static QHash<ViewParameter*, std::shared_ptr<SectionListView>> views;
    std::shared_ptr<SectionListView>& view = views[&type];
    if (!view)
        view = std::make_shared<SectionListView>(type);
    return *view;
}

void SectionListView::Show(ViewHost& host, bool changed, int section, int element) {
    GenericElementView::For(m_type).Show(host, changed, section, -1);
    // Nothing may look finished that is not: the list says its section's own
    // view is still to come.
    if (QStandardItem* heading = host.viewModel()->horizontalHeaderItem(1))
        heading->setText(QStringLiteral("Description (the view of this section is not available yet: elements only)"));
    if (element >= 0)
        host.setCursorRow(element);
}
