#pragma once
#include <QAbstractTableModel>
#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <QStringList>

class GraphicDB;

// The rows of the image list: one per non-empty element of an IMAG section.
// Cells are read from the element when they are first shown and kept until
// that element is refreshed, so a list of thousands of images opens at once.
class ImageListModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column {
        IndexColumn,
        FlagColumn,
        CountColumn,
        TimeColumn,
        WidthColumn,
        HeightColumn,
        HStretchColumn,
        VStretchColumn,
        PictureColumn,
        ColumnCount
    };

    ImageListModel(const GraphicDB& db, QObject* parent = nullptr);

    // Lists the section's non-empty elements in element order; `progress`
    // hears (done, total) now and then.
    void Rebuild(int section, const std::function<void(int, int)>& progress = {});
    int section() const { return m_section; }
    int ElementAt(int row) const { return row >= 0 && row < m_rows.size() ? m_rows[row] : -1; }
    int RowOf(int element) const;
    // Reads the element again after a change.
    void RefreshElement(int element);
    // Lines of the row's "Picture" cell (one per entry), for the row height.
    int EntryCount(int row) const;
    // Height of a row: 15 per entry plus 10.
    int RowHeight(int row) const { return 15 * EntryCount(row) + 10; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Text columns compare their text, number columns their value; stable.
    void sort(int column, Qt::SortOrder order) override;

    static bool SortsAsNumber(int column);

    // The row's first picture, cropped from its texture and shrunk to fit
    // `box` keeping the image's shape; made when first painted at that size
    // and kept until the element is refreshed. Empty when there is no picture.
    QImage Thumbnail(int row, const QSize& box) const;

  private:
    struct Row {
        QStringList cells;
        QString text;       // the cells in one string, for the list's filter
        QList<int> numbers; // per column, for number sorting
        int count = 0;
    };
    const Row& Cached(int element) const;
    // The decoded texture, or null when it has no picture.
    const QImage* Texture(int texture) const;

    const GraphicDB& m_db;
    int m_section = -1;
    QList<int> m_rows; // element of each row, in display order
    mutable QHash<int, Row> m_cache;
    struct Thumb {
        QSize box;
        QImage picture;
    };
    mutable QHash<int, Thumb> m_thumbnails;
    // Decoded textures the visible rows cut from; bounded, cost in kilobytes.
    mutable QCache<int, QImage> m_textures{64 * 1024};
};
