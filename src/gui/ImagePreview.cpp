/*
 * Keeps the full picture last read and refits it to the pane on every new file and every resize.
 * Shrinking and regrowing the pane therefore never works from a smaller copy.
 */
#include "gui/ImagePreview.h"
#include "gui/ZoomPictureView.h"

#include "texture/PictureFile.h"
#include "texture/PictureFit.h"

#include <QFileInfo>
#include <QPainter>
#include <QPixmap>

ImagePreview::ImagePreview(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::StyledPanel);
    setMinimumSize(160, 160);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ImagePreview::SetData(const QString& path) {
    // Folders and unreadable files keep the last picture on show.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    const QImage picture = PictureFile::Load(path);
    if (picture.isNull())
        return;
    m_picture = picture;
    showFitted();
}

void ImagePreview::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    showFitted();
}

void ImagePreview::showFitted() {
    if (m_picture.isNull())
        return;
    const QRect box = contentsRect();
    if (!m_picture.hasAlphaChannel()) {
        // Opaque pictures are fitted with black passed as the fill colour.
        setPixmap(QPixmap::fromImage(PictureFit::FitToBox(m_picture, box.width(), box.height(), Qt::black)));
        return;
    }
    // Transparent parts show the checkerboard, so a mask reads as a mask.
    const QImage fitted = PictureFit::FitToBox(m_picture, box.width(), box.height(), QColor());
    // The checkerboard fills the whole fitted area first, covering the new image before the fitted
    // picture, made with an invalid colour, is drawn over it.
    QImage shown(fitted.size(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&shown);
    ZoomPictureView::PaintChecker(painter, shown.rect());
    painter.drawImage(0, 0, fitted);
    painter.end();
    setPixmap(QPixmap::fromImage(shown));
}
