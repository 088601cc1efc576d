/*
 * Keeps one row for each non-empty element of a texture section, with its header type and size,
 * whether the header agrees with its data, and the image entries that use it. Reload rebuilds
 * every row, while RefreshElement and RefreshElements reread single elements and insert, replace
 * or remove their rows. Thumbnail decodes pictures on demand into a cost-bounded cache keyed by
 * element. Each entry is stamped with a hash of its source bytes and a checked flag; data shows
 * only checked entries, and a rebuild clears every flag. Sorting moves rows and remaps persistent
 * indexes by element, and dropped picture files go to the drop handler.
 */
#include "texture/gui/TextureListModel.h"

#include "db/GraphicDB.h"
#include "gui/ListFilterProxy.h"
#include "gui/TXURDisplay.h"
#include "texture/ImagePicture.h"
#include "texture/PictureFile.h"
#include "texture/TextureDecoder.h"
#include "texture/TextureListFormat.h"
#include "texture/TxurHeader.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <algorithm>

namespace {
const QStringList Headings{QStringLiteral("#"), QStringLiteral("Type"), QStringLiteral("Dimension"),
                           QStringLiteral("Picture"), QStringLiteral("Used")};
}

TextureListModel::TextureListModel(QObject* parent) : QAbstractTableModel(parent) {
    // Costs are counted in KiB, because each insert below costs sizeInBytes / 1024.
    m_thumbs.setMaxCost(ThumbnailBudget / 1024);
}

TextureListModel::Row TextureListModel::ReadRow(int element, const QByteArray& bytes, QList<int> usedBy) {
    Row row;
    row.element = element;
    row.usedBy = std::move(usedBy);
    // A slot too short for a header still gets a row: it shows as an unknown type of no size.
    if (const auto header = TxurHeader::FromElement(bytes)) {
        row.type = header->type;
        row.width = header->width;
        row.height = header->height;
        // A header whose size disagrees with the data it comes with gets no
        // picture room: its numbers are shown, but they size nothing.
        const qint64 expected = TextureTypes::DataSize(header->type, header->width, header->height);
        row.trusted = expected >= 0 && header->dataSize == expected &&
                      bytes.size() >= qint64(TxurHeader::Size) + expected;
    }
    return row;
}

// Made once per read of the texture: the filter looks at every row on each keystroke.
QString TextureListModel::RowText(const Row& row) {
    // Every column adds its text and CellEnd, including the empty Picture column.
    QString text;
    for (int column = 0; column < ColumnCount; ++column)
        text += CellText(row, column) + ListFilterProxy::CellEnd;
    return text;
}

void TextureListModel::Reload(const GraphicDB& db, int section,
                              const std::function<void(int, int)>& progress) {
    beginResetModel();
    m_db = &db;
    m_section = section;
    m_rows.clear();
    // Built once for the whole section instead of searching the images again for each element.
    const QHash<int, QList<int>> users = ImagePicture::ImagesByTexture(db);
    const int count = db.GetElementCount(section);
    m_rows.reserve(count);
    for (int element = 0; element < count; ++element) {
        // Called before each element, so the last call is (count - 1, count).
        if (progress)
            progress(element, count);
        const QByteArray bytes = db.GetElement(section, element);
        // Empty elements get no row, so after the first gap row numbers and element numbers
        // differ; ElementAt and RowOf map between them.
        if (!bytes.isEmpty())
            m_rows.append(ReadRow(element, bytes, users.value(element)));
    }
    // Cached thumbnails survive the rebuild, but each must pass CurrentThumb again before data
    // shows it.
    MarkThumbnailsUnchecked();
    endResetModel();
}

void TextureListModel::MarkThumbnailsUnchecked() {
    // Checking every cached thumbnail here would read every texture on each
    // rebuild; only the rows that are painted again need it.
    for (int element : m_thumbs.keys())
        m_thumbs.object(element)->checked = false;
}

quint64 TextureListModel::Fingerprint(const QByteArray& bytes) {
    // Seed 0 gives the same hash for the same bytes on every call, so a stored fingerprint stays
    // comparable.
    return qHash(QByteArrayView(bytes), 0);
}

// Returns null when nothing is cached, and a checked entry without comparing. Otherwise a
// fingerprint mismatch drops the entry and returns null, and a match marks it checked.
const TextureListModel::Thumb* TextureListModel::CurrentThumb(int element, const QByteArray& bytes) {
    Thumb* thumb = m_thumbs.object(element);
    if (!thumb || thumb->checked)
        return thumb;
    if (thumb->source != Fingerprint(bytes)) {
        m_thumbs.remove(element);
        return nullptr;
    }
    thumb->checked = true;
    return thumb;
}

void TextureListModel::RefreshElement(int element) {
    if (!m_db)
        return;
    // The thumbnail is dropped whatever the element now holds, so the next paint decodes it
    // afresh.
    m_thumbs.remove(element);
    const QByteArray bytes = m_db->GetElement(m_section, element);
    const int row = RowOf(element);
    // An element that became empty loses its row if it had one.
    if (bytes.isEmpty()) {
        if (row >= 0) {
            beginRemoveRows({}, row, row);
            m_rows.removeAt(row);
            endRemoveRows();
        }
        return;
    }
    Row fresh = ReadRow(element, bytes, ImagePicture::FindImagesUsingTexture(*m_db, element));
    // An element with no row yet is appended at the end, after the current order of rows.
    if (row < 0) {
        beginInsertRows({}, int(m_rows.size()), int(m_rows.size()));
        m_rows.append(std::move(fresh));
        endInsertRows();
        return;
    }
    m_rows[row] = std::move(fresh);
    // The rewritten row is reported across all its columns.
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void TextureListModel::RefreshElements(const QList<int>& elements) {
    if (!m_db || elements.isEmpty())
        return;
    const QHash<int, QList<int>> users = ImagePicture::ImagesByTexture(*m_db);
    const QHash<int, int> rows = RowsByElement();
    QList<int> reshaping; // rows that appear or go: the row list changes, handled one by one
    // first starts past the last row and last at -1, so when no row was replaced last stays -1 and
    // no signal is sent. With rows 3 and 7 replaced, one signal covers rows 3 to 7.
    int first = int(m_rows.size()), last = -1;
    for (int element : elements) {
        const int row = rows.value(element, -1);
        const QByteArray bytes = m_db->GetElement(m_section, element);
        if (row < 0 || bytes.isEmpty()) {
            reshaping.append(element);
            continue;
        }
        m_thumbs.remove(element);
        m_rows[row] = ReadRow(element, bytes, users.value(element));
        first = std::min(first, row);
        last = std::max(last, row);
    }
    if (last >= 0)
        emit dataChanged(index(first, 0), index(last, ColumnCount - 1));
    // Inserts and removals run after dataChanged, because they shift the row numbers used above.
    for (int element : reshaping)
        RefreshElement(element);
}

QHash<int, int> TextureListModel::RowsByElement() const {
    QHash<int, int> rows;
    rows.reserve(m_rows.size());
    for (int row = 0; row < m_rows.size(); ++row)
        rows.insert(m_rows[row].element, row);
    return rows;
}

int TextureListModel::ElementAt(int row) const {
    return row >= 0 && row < m_rows.size() ? m_rows[row].element : -1;
}

// A linear scan; RefreshElements builds RowsByElement once instead of calling this for each
// element.
int TextureListModel::RowOf(int element) const {
    for (int row = 0; row < m_rows.size(); ++row)
        if (m_rows[row].element == element)
            return row;
    return -1;
}

const QList<int>& TextureListModel::UsedBy(int row) const {
    // The static empty list lets an out-of-range row still get a reference.
    static const QList<int> none;
    return row >= 0 && row < m_rows.size() ? m_rows[row].usedBy : none;
}

QSize TextureListModel::TextureSize(int row) const {
    return row >= 0 && row < m_rows.size() ? QSize(m_rows[row].width, m_rows[row].height) : QSize();
}

int TextureListModel::RowHeight(int row, int pictureColumnWidth) const {
    if (row < 0 || row >= m_rows.size())
        return TextureListFormat::MinRowHeight;
    const Row& r = m_rows[row];
    // Untrusted rows are sized as 0 by 0, so their header numbers make no picture room.
    return TextureListFormat::RowHeight(r.trusted ? r.width : 0, r.trusted ? r.height : 0,
                                        int(r.usedBy.size()), pictureColumnWidth);
}

QImage TextureListModel::Thumbnail(int row, const QRect& cell) {
    const int element = ElementAt(row);
    if (element < 0 || !m_db)
        return {};
    // A checked entry for the same cell size returns without reading the element at all.
    if (const Thumb* cached = m_thumbs.object(element);
        cached && cached->checked && cached->cell == cell.size())
        return cached->picture;
    const QByteArray bytes = m_db->GetElement(m_section, element);
    // Otherwise the bytes are read and checked; a matching entry made for another cell size falls
    // through to a new decode.
    if (const Thumb* cached = CurrentThumb(element, bytes); cached && cached->cell == cell.size())
        return cached->picture;
    const QImage decoded = TextureDecoder::DecodeTexture(bytes);
    ++m_decodes;
    const QRect target = TXURDisplay::ThumbnailRect(decoded.size(), QRect(QPoint(), cell.size()));
    QImage picture;
    // An empty target leaves a null picture, which is still cached, so it is not decoded again
    // while the bytes and cell size stay the same.
    if (!target.isEmpty())
        picture = target.size() == decoded.size()
                      ? decoded
                      : decoded.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    auto* thumb = new Thumb{Fingerprint(bytes), cell.size(), picture};
    // Each entry costs at least 1 KiB. The local picture is returned, so the result does not
    // depend on the cache keeping the entry.
    m_thumbs.insert(element, thumb, std::max<qint64>(1, picture.sizeInBytes() / 1024));
    return picture;
}

QString TextureListModel::CellText(const Row& row, int column) {
    switch (column) {
    case IndexColumn:
        return TextureListFormat::IndexText(row.element);
    case TypeColumn:
        return TextureTypes::Name(row.type);
    case DimensionColumn:
        return TextureListFormat::DimensionText(row.width, row.height);
    case UsedColumn:
        return TextureListFormat::UsedText(row.usedBy);
    default:
        // The Picture column has no text; it shows the decoration instead.
        return {};
    }
}

int TextureListModel::rowCount(const QModelIndex& parent) const {
    // A flat table: no index has children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TextureListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TextureListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row& row = m_rows[index.row()];
    if (role == Qt::DisplayRole)
        return CellText(row, index.column());
    if (role == ElementRole && index.column() == IndexColumn)
        return row.element;
    if (role == ListFilterProxy::RowTextRole && index.column() == IndexColumn) {
        // Made on first request and kept until the row is reread, since ReadRow makes a Row with a
        // null text.
        if (row.text.isNull())
            row.text = RowText(row);
        return row.text;
    }
    if (role == Qt::DecorationRole && index.column() == PictureColumn) {
        const Thumb* cached = m_thumbs.object(row.element);
        // data never decodes; only Thumbnail fills the cache, so a picture appears once a cell has
        // asked for it.
        return cached && cached->checked ? QVariant(cached->picture) : QVariant();
    }
    // Every column except Used is left-aligned; Used gets the default alignment.
    if (role == Qt::TextAlignmentRole && index.column() != UsedColumn)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

QVariant TextureListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < Headings.size())
        return Headings[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TextureListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // Only existing cells accept drops, as canDropMimeData needs a valid parent.
    return index.isValid() ? flags | Qt::ItemIsDropEnabled : flags;
}

void TextureListModel::sort(int column, Qt::SortOrder order) {
    // The picture column does not sort; the others sort by the text they show.
    if (column < 0 || column >= ColumnCount || column == PictureColumn)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QList<int> elements;
    // The element behind each persistent index is recorded before any row moves.
    for (const QModelIndex& i : before)
        elements.append(ElementAt(i.row()));
    QList<QPair<QString, Row>> keyed;
    keyed.reserve(m_rows.size());
    for (Row& row : m_rows)
        keyed.append({CellText(row, column), std::move(row)});
    std::stable_sort(keyed.begin(), keyed.end(), [order](const auto& a, const auto& b) {
        // Compares the shown strings, not numbers. The stable sort keeps rows with equal text in
        // their current order.
        return order == Qt::AscendingOrder ? a.first < b.first : b.first < a.first;
    });
    for (qsizetype i = 0; i < keyed.size(); ++i)
        m_rows[i] = std::move(keyed[i].second);
    const QHash<int, int> rows = RowsByElement();
    QModelIndexList after;
    for (qsizetype i = 0; i < before.size(); ++i)
        after.append(index(rows.value(elements[i], -1), before[i].column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QStringList TextureListModel::mimeTypes() const {
    return {QStringLiteral("text/uri-list")};
}

Qt::DropActions TextureListModel::supportedDropActions() const {
    return Qt::CopyAction;
}

QStringList TextureListModel::LocalFiles(const QMimeData* data) {
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    // Only pictures: a database file dropped on the list is the main window's to open.
    const QStringList pictures = PictureFile::Extensions();
    // Only local files whose lowercased suffix is in the picture extension list are kept; other
    // URLs are skipped.
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && pictures.contains(QFileInfo(url.toLocalFile()).suffix().toLower()))
            files.append(url.toLocalFile());
    return files;
}

bool TextureListModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int row, int,
                                       const QModelIndex& parent) const {
    // Only onto a row: between rows there is no texture to import into.
    return row < 0 && parent.isValid() && !LocalFiles(data).isEmpty();
}

bool TextureListModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                    const QModelIndex& parent) {
    if (!canDropMimeData(data, action, row, column, parent) || !m_dropHandler)
        return false;
    // The handler gets the element under the drop point and the picture files to import.
    m_dropHandler(ElementAt(parent.row()), LocalFiles(data));
    return true;
}
