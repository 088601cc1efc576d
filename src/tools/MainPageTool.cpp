/*
 * Recognises which layout a database has, loads its three pieces and derives the page geometry
 * from their sizes. Along the way it records missing elements, and a refusal text when the page
 * cannot be built. Writes cuts a composed page into pieces only when that geometry is valid.
 */
#include "tools/MainPageTool.h"

#include "texture/ImagePicture.h"
#include "tools/ToolPicture.h"

MainPageTool::MainPageTool(const GraphicDB& db) {
    m_variant = MainPageCompose::Recognise(
        [&db](int image) { return ToolPicture::DisplaySize(db, image, 0).width(); });
    const QImage top = ImagePicture::LoadImagePicture(db, m_variant.topStrip, 0);
    const QImage left = ImagePicture::LoadImagePicture(db, m_variant.leftPiece, 0);
    const QImage right = ImagePicture::LoadImagePicture(db, m_variant.rightPiece, 0);
    if (top.isNull())
        m_missing.append(m_variant.topStrip);
    if (left.isNull())
        m_missing.append(m_variant.leftPiece);
    if (m_variant.secondLeft >= 0 && ToolPicture::DisplaySize(db, m_variant.secondLeft, 0).isEmpty())
        m_missing.append(m_variant.secondLeft);
    if (right.isNull())
        m_missing.append(m_variant.rightPiece);
    if (top.isNull() || left.isNull() || right.isNull()) {
        m_refusal =
            QStringLiteral("The main page cannot be composed without its top strip, left piece and right "
                           "piece; nothing can be written.");
        return;
    }
    // W is the top strip's width, H the top and left heights added, X the left piece's width and Y
    // the top strip's height: an 800 x 50 top and a 300 x 430 left give 800 x 480 with X 300 and Y
    // 50.
    m_geometry = {top.width(), top.height() + left.height(), left.width(), top.height()};
    if (m_geometry.valid()) {
        m_page = MainPageCompose::Assemble(top, left, right, m_geometry);
        return;
    }
    // With every piece present, only a left piece at least as wide as the
    // top strip (the whole page) can leave the geometry without a right piece.
    m_refusal = QString::asprintf(
        "The main page cannot be composed: its left piece IMAG_%04X is %d pixels wide, "
        "as wide as its top strip IMAG_%04X (%d pixels) or wider, which leaves no room "
        "for its right piece IMAG_%04X; nothing can be written.",
        m_variant.leftPiece, left.width(), m_variant.topStrip, top.width(), m_variant.rightPiece);
}

ImageWrites MainPageTool::Writes(const QImage& composed) const {
    if (!usable())
        return {};
    ImageWrites writes = MainPageCompose::Cut(composed, m_geometry, m_variant);
    // When the tool is usable the top strip, left piece and right piece were all loaded, so only
    // the second left copy can be in m_missing and this drops just its write.
    writes.removeIf([this](const ImageWrite& w) { return m_missing.contains(w.image); });
    return writes;
}
