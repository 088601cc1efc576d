#include "catalog/gui/SectionViewTable.h"
#include "app/gui/ViewHost.h"

namespace {
// Shows nothing: until a section type has its view, its nodes show an empty list.
class EmptyView : public SectionView {
public:
    void Show(ViewHost&, bool, int, int) override {}
};
}  // namespace

SectionView* SectionViewFor(const QByteArray&, int) {
    static EmptyView empty;
    return &empty;
}
