/*
 * Shows a ThemeDiff, computed once in the constructor, as a tree, and tags each element row with
 * item data: its position in m_diff.sections and its slot index. Selecting a row climbs to the
 * nearest tagged item and, for texture sections, renders before, after and difference pictures
 * into three fixed-size labels. A double click climbs the same way and emits the section's name in
 * the open database. Both stores are held by reference, and Picture reads them again on every
 * selection.
 */
#include "theme/gui/ThemeCompareDlg.h"
#include "gui/ElementRows.h"
#include "theme/ThemeNames.h"
#include "db/DbStore.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr int PictureSide = 160;
constexpr int ElementRole = ElementRows::ElementRole;
// Extra data roles numbered just after ElementRole, so they cannot clash with it; SectionRole
// holds an index into m_diff.sections.
enum Role { SectionRole = ElementRole + 1, DiffRole };

void AddFields(QTreeWidgetItem* parent, const QList<ThemeDiff::Field>& fields) {
    for (const ThemeDiff::Field& f : fields)
        new QTreeWidgetItem(parent, {f.name, f.before, f.after});
}
} // namespace

ThemeCompareDlg::ThemeCompareDlg(const DbStore& before, const DbStore& after, const QString& otherName,
                                 QWidget* parent)
    : QDialog(parent), m_before(before), m_after(after), m_diff(ThemeDiff::Compare(before, after)),
      m_tree(new QTreeWidget(this)) {
    setWindowTitle(QStringLiteral("Compare with %1").arg(otherName));
    m_tree->setHeaderLabels({QStringLiteral("Element"), QStringLiteral("Open database"), otherName});
    m_tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    auto* pictures = new QHBoxLayout;
    const char* titles[] = {"Open database", "Other", "Difference"};
    // Three columns in the same order as m_shown: open database, other database, their difference.
    for (int i = 0; i < 3; ++i) {
        auto* column = new QVBoxLayout;
        column->addWidget(new QLabel(QLatin1String(titles[i]), this));
        m_pictures[i] = new QLabel(this);
        m_pictures[i]->setFixedSize(PictureSide, PictureSide);
        m_pictures[i]->setAlignment(Qt::AlignCenter);
        m_pictures[i]->setFrameShape(QFrame::Box);
        column->addWidget(m_pictures[i]);
        pictures->addLayout(column);
    }
    pictures->addStretch();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tree, 1);
    layout->addLayout(pictures);
    layout->addWidget(buttons);
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { showPictures(item); });
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { activate(item); });
    // fill reads m_diff, which the initializer list has already computed.
    fill();
    resize(760, 600);
}

void ThemeCompareDlg::fill() {
    if (m_diff.same())
        new QTreeWidgetItem(m_tree, {QStringLiteral("The two databases are equal.")});
    if (!m_diff.header.isEmpty()) {
        auto* header = new QTreeWidgetItem(m_tree, {QStringLiteral("Header")});
        AddFields(header, m_diff.header);
    }
    for (int s = 0; s < m_diff.sections.size(); ++s) {
        const ThemeDiff::Section& section = m_diff.sections[s];
        auto* node = new QTreeWidgetItem(m_tree, {section.name});
        // Missing on one side: with before < 0, column 1 reads "(no such section)"; otherwise only
        // after is missing, so column 1 reads "(section)" and column 2 "(no such section)".
        if (section.before < 0 || section.after < 0)
            node->setText(1, section.before < 0 ? QStringLiteral("(no such section)")
                                                : QStringLiteral("(section)"));
        if (section.after < 0)
            node->setText(2, QStringLiteral("(no such section)"));
        // Each element row stores s, the position in m_diff.sections rather than a database
        // section number, plus the slot index; showPictures and activate read both back.
        const auto element = [&](int index, const QString& what) {
            auto* item = new QTreeWidgetItem(node, {ThemeNames::Slot(index), what});
            item->setData(0, SectionRole, s);
            item->setData(0, ElementRole, index);
            return item;
        };
        // Added slots read "(empty)" in the open-database column and "added" in the other; removed
        // slots read the other way round.
        for (int index : section.added)
            element(index, QStringLiteral("(empty)"))->setText(2, QStringLiteral("added"));
        for (int index : section.removed)
            element(index, QStringLiteral("removed"))->setText(2, QStringLiteral("(empty)"));
        for (const ThemeDiff::Change& change : section.changed)
            AddFields(element(change.index, QStringLiteral("changed")), change.fields);
        // Sections start expanded only when there are fewer than eight of them: seven expand,
        // eight stay collapsed.
        node->setExpanded(m_diff.sections.size() < 8);
    }
}

QImage ThemeCompareDlg::shownPicture(int which) const {
    // An index outside 0 ... 2 gives a null image instead of reading past m_shown.
    return which >= 0 && which < 3 ? m_shown[which] : QImage();
}

void ThemeCompareDlg::showPictures(QTreeWidgetItem* item) {
    // Cleared first, so a header row, a section row or a non-texture element leaves all three
    // labels blank.
    for (QImage& image : m_shown)
        image = QImage();
    // Field rows carry no section data, so this climbs to their element row; section rows and
    // header rows climb past the root and end as null.
    while (item && !item->data(0, SectionRole).isValid())
        item = item->parent();
    if (item) {
        const ThemeDiff::Section& section = m_diff.sections[item->data(0, SectionRole).toInt()];
        const int index = item->data(0, ElementRole).toInt();
        // Only texture sections get pictures; a side without the section passes its -1 section
        // number to Picture unchanged.
        if (ThemeDiff::IsTextureSection(section.name)) {
            m_shown[0] = ThemeDiff::Picture(m_before, section.before, index);
            m_shown[1] = ThemeDiff::Picture(m_after, section.after, index);
            m_shown[2] = ThemeDiff::DifferencePicture(m_shown[0], m_shown[1]);
        }
    }
    for (int i = 0; i < 3; ++i) {
        const QImage& image = m_shown[i];
        // Pictures larger than 160 in either direction are shrunk to fit, keeping their aspect
        // (320 x 80 becomes 160 x 40); smaller pictures show at their own size and are never
        // enlarged.
        m_pictures[i]->setPixmap(
            image.isNull()
                ? QPixmap()
                : QPixmap::fromImage(image.width() > PictureSide || image.height() > PictureSide
                                         ? image.scaled(PictureSide, PictureSide, Qt::KeepAspectRatio)
                                         : image));
    }
}

void ThemeCompareDlg::activate(QTreeWidgetItem* item) {
    while (item && !item->data(0, SectionRole).isValid())
        item = item->parent();
    if (!item)
        return;
    const ThemeDiff::Section& section = m_diff.sections[item->data(0, SectionRole).toInt()];
    // Emits only when the section exists in the open database, and sends its name looked up by the
    // before number.
    if (section.before >= 0)
        emit elementActivated(m_before.GetSectionName(section.before), item->data(0, ElementRole).toInt());
}
