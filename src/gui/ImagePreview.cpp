#include "gui/ImagePreview.h"

#include "texture/PictureFile.h"
#include "texture/PictureFit.h"

#include <QFileInfo>
#include <QPixmap>

ImagePreview::ImagePreview(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::StyledPanel);
    setMinimumSize(160, 160);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ImagePreview::SetData(const QString& path)
{
    // Folders and unreadable files keep the last picture on show.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    const QImage picture = PictureFile::Load(path);
    if (picture.isNull())
        return;
    m_picture = picture;
    showFitted();
}

void ImagePreview::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    showFitted();
}

void ImagePreview::showFitted()
{
    if (m_picture.isNull())
        return;
    const QRect box = contentsRect();
    setPixmap(QPixmap::fromImage(PictureFit::FitToBox(m_picture, box.width(), box.height(), Qt::black)));
}
