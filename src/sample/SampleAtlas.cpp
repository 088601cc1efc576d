/*
 * Packs pictures into square pages row by row: Add pads each size up to a multiple of 4 and fills
 * the current row left to right, starting a new row when the width runs out and a new page when
 * the height does.
 */
#include "sample/SampleAtlas.h"

#include <QPainter>

namespace {
int Align(int v) {
    // Rounds up to a multiple of 4, so 30 becomes 32 and 32 stays 32.
    return (v + 3) & ~3;
}
} // namespace

void SampleAtlas::NewPage() {
    QImage page(m_pageSize, m_pageSize, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::transparent);
    m_pages.append(page);
    m_x = m_y = m_rowHeight = 0;
}

SampleAtlas::Place SampleAtlas::Add(const QImage& picture) {
    const int w = Align(picture.width()), h = Align(picture.height());
    if (m_pages.isEmpty())
        NewPage();
    if (m_x + w > m_pageSize) {
        m_x = 0;
        m_y += m_rowHeight;
        m_rowHeight = 0;
    }
    if (m_y + h > m_pageSize)
        NewPage();
    // The rect keeps the picture's own size; only the advance along the row and the row height use
    // the padded one.
    const Place place{int(m_pages.size()) - 1, QRect(QPoint(m_x, m_y), picture.size())};
    QPainter painter(&m_pages.last());
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(place.rect.topLeft(), picture);
    m_x += w;
    m_rowHeight = qMax(m_rowHeight, h);
    return place;
}
