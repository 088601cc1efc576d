#pragma once
#include <QImage>
#include <QList>
#include <QRect>

// Packs small pictures into square texture pages, row by row, the way
// head-unit artwork sheets are laid out. Every picture starts on a 4-pixel
// boundary and owns whole 4x4 blocks, so block-compressed pages keep each
// picture's blocks to itself.
class SampleAtlas {
  public:
    explicit SampleAtlas(int pageSize) : m_pageSize(pageSize) {}

    struct Place {
        int page = 0;
        QRect rect;
    };
    // Copies `picture` (at most a page in size) onto a page and says where.
    Place Add(const QImage& picture);
    const QList<QImage>& Pages() const { return m_pages; }

  private:
    void NewPage();

    int m_pageSize;
    QList<QImage> m_pages;
    int m_x = 0, m_y = 0, m_rowHeight = 0;
};
