/*
 * Lists the non-empty elements of one section as table rows and serves their cells, sort keys and
 * thumbnails. Rebuild fixes which elements are rows; Cached reads an element into cells, numbers
 * and filter text the first time any of them is asked for. data, EntryCount and sort all read
 * through that cache. sort only reorders the element list, while thumbnails are cropped from
 * decoded textures held in a size-bounded cache. RefreshElement forgets an element's cached row
 * and thumbnail but keeps the decoded textures, since other images may cut from the same texture.
 */
#include "texture/gui/ImageListModel.h"

#include "db/GraphicDB.h"
#include "gui/ListFilterProxy.h"
#include "texture/ImageDescription.h"
#include "texture/ImageRecord.h"
#include "texture/PictureFit.h"
#include "texture/TexturePicture.h"

#include <algorithm>
#include <functional>

namespace {
// Rebuild reports progress when the element index is a multiple of this: for 1000 elements it
// reports at 0, 256, 512 and 768, and never at 1000 itself.
constexpr int ProgressStep = 256;
} // namespace

ImageListModel::ImageListModel(const GraphicDB& db, QObject* parent)
    : QAbstractTableModel(parent), m_db(db) {}

void ImageListModel::Rebuild(int section, const std::function<void(int, int)>& progress) {
    // The reset begins before the lists are cleared, so no view reads a row while the lists are
    // half rebuilt.
    beginResetModel();
    m_section = section;
    m_rows.clear();
    m_cache.clear();
    m_thumbnails.clear();
    m_textures.clear();
    // A negative element count is clamped to zero, so the loop does not run.
    const int n = qMax(m_db.GetElementCount(section), 0);
    for (int i = 0; i < n; ++i) {
        // Empty elements get no row, so row numbers and element numbers differ; ElementAt and
        // RowOf map between them.
        if (m_db.HasElement(section, i))
            m_rows.append(i);
        if (progress && i % ProgressStep == 0)
            progress(i, n);
    }
    endResetModel();
}

int ImageListModel::RowOf(int element) const {
    // This is a linear search, and it gives -1 for an element that had no row at the last Rebuild.
    return int(m_rows.indexOf(element));
}

void ImageListModel::RefreshElement(int element) {
    // The next data, sort or EntryCount call reads the element again.
    m_cache.remove(element);
    m_thumbnails.remove(element);
    const int row = RowOf(element);
    if (row >= 0)
        emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

int ImageListModel::EntryCount(int row) const {
    const int element = ElementAt(row);
    // The first call for a row reads and caches the whole element, not just its entry count.
    return element < 0 ? 0 : Cached(element).count;
}

const ImageListModel::Row& ImageListModel::Cached(int element) const {
    auto it = m_cache.constFind(element);
    if (it != m_cache.constEnd())
        return *it;
    const ImageRecord record(m_db.GetElement(m_section, element));
    Row row;
    row.count = record.count();
    // These are indexed by Column. Only the columns SortsAsNumber names are read from here; the
    // Picture slot is a placeholder 0.
    row.numbers = {element,           record.flags(),    record.count(),
                   record.time(),     record.width(),    record.height(),
                   record.hStretch(), record.vStretch(), 0};
    // The index cell is fixed-width uppercase hex, so sorting it as text matches numeric order:
    // "00FF" sorts before "0100".
    row.cells = {QString::asprintf("%04X", element),
                 ImageRecord::FlagName(record.flags()),
                 QString::number(record.count()),
                 QString::number(record.time()),
                 QString::number(record.width()),
                 QString::number(record.height()),
                 ImageRecord::StretchName(record.hStretch()),
                 ImageRecord::StretchName(record.vStretch()),
                 ImageDescription::PictureText(m_db, record)};
    // Every cell, the last one included, is followed by the cell-end marker, so the filter sees
    // the same marker after each cell.
    row.text = row.cells.join(ListFilterProxy::CellEnd) + ListFilterProxy::CellEnd;
    return *m_cache.insert(element, row);
}

QImage ImageListModel::Thumbnail(int row, const QSize& box) const {
    const int element = ElementAt(row);
    // An empty box gives an empty image and caches nothing.
    if (element < 0 || box.isEmpty())
        return {};
    const auto cached = m_thumbnails.constFind(element);
    // A thumbnail is reused only at the same box size; painting at a new size makes it again and
    // replaces it.
    if (cached != m_thumbnails.constEnd() && cached->box == box)
        return cached->picture;
    const ImageRecord record(m_db.GetElement(m_section, element));
    const auto entry = record.entry(0);
    QImage thumbnail;
    const QImage* texture = entry ? Texture(entry->texture) : nullptr;
    const QRect rect = entry ? QRect(entry->left, entry->top, entry->width(), entry->height()) : QRect();
    // An entry lying wholly outside its texture, or a texture with no picture, leaves the
    // thumbnail null. The null image is still cached below, so it is not retried until the element
    // is refreshed.
    if (texture && !rect.intersected(texture->rect()).isEmpty()) {
        // Shaped like the image as shown, never larger than that nor than the box.
        const QSize shown(record.width() > 0 ? record.width() : rect.width(),
                          record.height() > 0 ? record.height() : rect.height());
        // For a 320x240 image in a 46x22 box, boundedTo gives 46x22 and the aspect-keeping scale
        // gives 29x22. For a 16x16 image it stays 16x16, so a picture is never enlarged.
        const QSize size = shown.scaled(box.boundedTo(shown), Qt::KeepAspectRatio);
        thumbnail = PictureFit::Rescale(texture->copy(rect.intersected(texture->rect())), size.width(),
                                        size.height());
    }
    m_thumbnails.insert(element, {box, thumbnail});
    return thumbnail;
}

const QImage* ImageListModel::Texture(int texture) const {
    if (!m_textures.contains(texture)) {
        // Each texture is decoded once and kept while the cache holds it. Its cost is its size in
        // kilobytes, at least 1: a 256x256 ARGB32 picture costs 256 of the 65536 allowed.
        auto* picture = new QImage(TexturePicture::LoadTexturePicture(m_db, texture));
        m_textures.insert(texture, picture, int(qMax<qsizetype>(1, picture->sizeInBytes() / 1024)));
    }
    // object() is null when QCache declined the insert because the cost exceeded its limit; a null
    // picture is likewise reported as no picture.
    const QImage* picture = m_textures.object(texture);
    return picture && !picture->isNull() ? picture : nullptr;
}

int ImageListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ImageListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ImageListModel::data(const QModelIndex& index, int role) const {
    const int element = ElementAt(index.row());
    if (!index.isValid() || element < 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        // Only the Picture column has a tooltip, showing its whole entry text.
        if (role == Qt::ToolTipRole && index.column() != PictureColumn)
            return {};
        return Cached(element).cells.value(index.column());
    case Qt::UserRole:
        // UserRole on the index column carries the element number for callers that need the
        // element behind a row.
        return index.column() == IndexColumn ? QVariant(element) : QVariant();
    case ListFilterProxy::RowTextRole:
        // The filter text is given once per row, on its first column.
        return index.column() == IndexColumn ? QVariant(Cached(element).text) : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant ImageListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The header order follows the Column enum.
    static const QStringList headers{"#",      "Flag",      "n.img",     "time",   "width",
                                     "height", "H.stretch", "V.stretch", "Picture"};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return headers.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool ImageListModel::SortsAsNumber(int column) {
    return column == CountColumn || column == TimeColumn || column == WidthColumn || column == HeightColumn;
}

void ImageListModel::sort(int column, Qt::SortOrder order) {
    // A column outside the enum leaves the order unchanged and emits nothing.
    if (column < 0 || column >= ColumnCount)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Persistent indexes are recorded as elements before reordering, so each can be found again at
    // its new row.
    const QModelIndexList before = persistentIndexList();
    QList<int> elementsBefore;
    for (const QModelIndex& i : before)
        elementsBefore.append(ElementAt(i.row()));
    const bool number = SortsAsNumber(column);
    // Sorting reads every row through the cache, so the first sort reads all elements, including
    // rows never shown.
    auto less = [&](int a, int b) {
        const Row &ra = Cached(a), &rb = Cached(b);
        if (number)
            return ra.numbers[column] < rb.numbers[column];
        // Flag and stretch columns compare their names, and the index column its hex text.
        return QString::compare(ra.cells[column], rb.cells[column], Qt::CaseSensitive) < 0;
    };
    if (order == Qt::AscendingOrder)
        std::stable_sort(m_rows.begin(), m_rows.end(), less);
    else
        std::stable_sort(m_rows.begin(), m_rows.end(), [&](int a, int b) { return less(b, a); });
    QModelIndexList after;
    for (int k = 0; k < before.size(); ++k)
        after.append(index(RowOf(elementsBefore[k]), before[k].column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
