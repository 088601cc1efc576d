#pragma once
#include "gui/SectionView.h"
#include "gui/ViewHost.h"

class ViewParameter;

// Lists a section's elements, also for an element node (with the cursor on
// that element). It stands in for a view of a section type whose own view
// is not there yet, so selecting any of its nodes stays useful.
class SectionListView : public SectionView {
public:
    explicit SectionListView(ViewParameter& type) : m_type(type) {}
    static SectionListView& For(ViewParameter& type);

    void Show(ViewHost& host, bool changed, int section, int element) override;

private:
    ViewParameter& m_type;
};
