#pragma once
#include <QAbstractTableModel>
#include <QByteArray>
#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <functional>

class GraphicDB;

// The rows of the texture list: one per non-empty texture, made from the
// 40-byte headers only. Thumbnails are decoded when a cell is painted, at
// the size it is painted at, and cached until their texture changes, so a
// section of thousands of textures shows at once and holds only small
// pictures.
class TextureListModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column { IndexColumn, TypeColumn, DimensionColumn, PictureColumn, UsedColumn, ColumnCount };
    static constexpr int ElementRole = Qt::UserRole; // column 0: the element index
    // Cache budget for thumbnails, in bytes.
    static constexpr qint64 ThumbnailBudget = qint64(96) * 1024 * 1024;

    explicit TextureListModel(QObject* parent = nullptr);

    // Lists the textures of `section`; `progress` (may be empty) hears each
    // element index and the count. Thumbnails of unchanged textures survive:
    // each is checked against its texture the next time it is asked for.
    void Reload(const GraphicDB& db, int section, const std::function<void(int, int)>& progress = {});
    // Re-reads one texture after an edit: its row changes, appears or goes.
    void RefreshElement(int element);
    // The same for a batch: the images are scanned once for all of them, and
    // each row is found through one index of the rows.
    void RefreshElements(const QList<int>& elements);

    int ElementAt(int row) const;
    int RowOf(int element) const;
    const QList<int>& UsedBy(int row) const;
    QSize TextureSize(int row) const;
    int RowHeight(int row, int pictureColumnWidth) const;

    // The thumbnail of `row` as painted in `cell`: already scaled to the
    // rectangle TXURDisplay draws it in.
    QImage Thumbnail(int row, const QRect& cell);
    int decodeCount() const { return m_decodes; }

    // Picture files dropped on a row go to this handler (element, paths).
    void setDropHandler(std::function<void(int, const QStringList&)> handler) {
        m_dropHandler = std::move(handler);
    }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void sort(int column, Qt::SortOrder order) override;

    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

  private:
    struct Row {
        int element = -1;
        uint32_t type = 0;
        int width = 0;
        int height = 0;
        bool trusted = false; // the header's size matches its data
        QList<int> usedBy;
        mutable QString text; // every cell's text, made when the list's filter first asks
    };
    // A thumbnail knows the content it was made from by a fingerprint of the
    // element's bytes, not by where they lie: a loaded element is copied out
    // afresh on every read, while equal bytes (an undone edit included) make
    // an equal picture.
    struct Thumb {
        quint64 source = 0; // Fingerprint() of the element it was made from
        QSize cell;
        QImage picture;
        bool checked = true; // source still known to match the element since the last Reload
    };

    static Row ReadRow(int element, const QByteArray& bytes, QList<int> usedBy);
    QHash<int, int> RowsByElement() const;
    static QString CellText(const Row& row, int column);
    static QString RowText(const Row& row);
    void MarkThumbnailsUnchecked();
    static quint64 Fingerprint(const QByteArray& bytes);
    const Thumb* CurrentThumb(int element, const QByteArray& bytes);
    static QStringList LocalFiles(const QMimeData* data);

    const GraphicDB* m_db = nullptr;
    int m_section = -1;
    QList<Row> m_rows;
    QCache<int, Thumb> m_thumbs;
    int m_decodes = 0;
    std::function<void(int, const QStringList&)> m_dropHandler;
};
