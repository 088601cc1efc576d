#include "sample/SampleAtlas.h"
#include "sample/SampleSections.h"
#include "sample/SampleTexture.h"
#include "sample/SampleToolArtwork.h"
#include "texture/ImageEdit.h"
#include "texture/ImageRecord.h"
#include "texture/ImageSettings.h"
#include "texture/TextureTypes.h"
#include "texture/TxurHeader.h"

#include <QHash>
#include <QMap>
#include <QPainter>
#include <QSize>

// Sample images: the tiles, frames and pieces the composition tools read,
// cut from artwork sheets added to the texture list, and around them
// ordinary images that cut whole textures and parts of them from the
// sample textures, slide shows of two to four pictures, and one that names
// a texture the database lacks.

namespace {

constexpr int SheetSize = 512;

ImageEntry EntryOf(int texture, const QRect& r) {
    ImageEntry e;
    e.texture = uint16_t(texture);
    e.left = uint16_t(r.left());
    e.top = uint16_t(r.top());
    e.right = uint16_t(r.right());
    e.bottom = uint16_t(r.bottom());
    return e;
}

QByteArray ImageRecordBytes(const ImageSettings& plan) {
    const auto record = ImageEdit::Apply(ImageRecord::Create(int(plan.entries.size())), plan);
    return record ? record->bytes() : QByteArray();
}

// The images the composition tools work on, over artwork sheets that start at texture `firstTexture`.
class ToolImages {
  public:
    ToolImages(int firstTexture) : m_first(firstTexture), m_atlas(SheetSize) {
        for (const SampleTile& tile : SampleToolArtwork::CarShapeTiles() + SampleToolArtwork::CompassTiles())
            AddTile(tile);
        AddMainPage();
    }

    const QMap<int, ImageSettings>& Images() const { return m_images; }
    QList<QByteArray> Textures() const {
        QList<QByteArray> textures;
        for (const QImage& page : m_atlas.Pages())
            textures.append(SampleTexture::Encode(TextureDxt5, page));
        textures.append(SampleTexture::Encode(TextureDxt1A, m_mainPage));
        return textures;
    }

  private:
    void AddTile(const SampleTile& tile) {
        ImageEntry entry;
        if (tile.picture.isNull()) {
            entry = m_images.value(tile.sharedImage).entries.value(0);
        } else {
            const SampleAtlas::Place place = m_atlas.Add(tile.picture);
            entry = EntryOf(m_first + place.page, place.rect);
        }
        ImageSettings& plan = m_images[tile.image];
        if (tile.entry >= plan.entries.size())
            plan.entries.resize(tile.entry + 1);
        plan.entries[tile.entry] = entry;
        if (tile.entry == 0) {
            plan.width = entry.width();
            plan.height = entry.height();
        }
        // Tiles with two states blink between them.
        plan.flags = ImageRecord::FlagLoopAutostart;
        plan.time = 500;
    }

    // The page on one sheet, and a second copy of its left piece for the layout's other left element.
    void AddMainPage() {
        const QImage page = SampleToolArtwork::MainPage();
        m_mainPage = QImage(SheetSize, SheetSize, QImage::Format_ARGB32_Premultiplied);
        m_mainPage.fill(Qt::black);
        QPainter p(&m_mainPage);
        p.drawImage(0, 0, page);
        const QRect left(0, 35, 188, 199);
        p.drawImage(QPoint(0, 256), page.copy(left));
        const int texture = m_first + int(m_atlas.Pages().size());
        const QList<QPair<int, QRect>> pieces{{707, QRect(0, 0, 480, 35)},
                                              {70, left},
                                              {420, QRect(0, 256, 188, 199)},
                                              {0, QRect(188, 35, 292, 199)}};
        for (const auto& [image, rect] : pieces)
            m_images[image] = ImageSettings{rect.width(),
                                            rect.height(),
                                            ImageRecord::StretchDirect,
                                            ImageRecord::StretchDirect,
                                            0,
                                            0,
                                            {EntryOf(texture, rect)}};
    }

    int m_first;
    SampleAtlas m_atlas;
    QImage m_mainPage;
    QMap<int, ImageSettings> m_images;
};

// Ordinary images over the sample textures, varied by index.
class OrdinaryImages {
  public:
    explicit OrdinaryImages(const QList<QByteArray>& textures) {
        for (int i = 0; i < textures.size(); ++i)
            if (const auto header = TxurHeader::FromElement(textures[i]))
                m_textures.append({i, QSize(header->width, header->height)});
    }

    // Nothing for an empty slot.
    std::optional<ImageSettings> Image(int i) const {
        if (m_textures.isEmpty() || (i % 61 == 60))
            return std::nullopt;
        const auto& [texture, size] = m_textures[(i * 7 + i / 3) % m_textures.size()];
        const QRect whole(QPoint(0, 0), size);
        ImageSettings plan;
        switch (i % 8) {
        case 3: // a part: a quarter of an icon sheet, or the middle of a picture
            plan.entries = {EntryOf(texture, Part(whole, i / 8))};
            break;
        case 4: // a part shown larger, smoothed
            plan.entries = {EntryOf(texture, QRect(0, 0, size.width() / 2, size.height()))};
            plan.hStretch = plan.vStretch = ImageRecord::StretchBilinear;
            return Sized(plan, size.width(), size.height());
        case 5:
            return SlideShow(i, texture, size);
        case 6:
            plan.hStretch = ImageRecord::StretchThird;
            plan.entries = {EntryOf(texture, whole)};
            break;
        default:
            plan.entries = {EntryOf(texture, whole)};
        }
        const ImageEntry& first = plan.entries.first();
        plan.flags = ImageRecord::FlagLoop;
        plan.time = 1000;
        return Sized(plan, first.width(), first.height());
    }

  private:
    static ImageSettings Sized(ImageSettings plan, int w, int h) {
        plan.width = qMin(w, 800);
        plan.height = qMin(h, 480);
        return plan;
    }

    static QRect Part(const QRect& whole, int k) {
        const int w = whole.width(), h = whole.height();
        if (w == h && w >= 256)
            return QRect((k % 2) * w / 2, ((k / 2) % 2) * h / 2, w / 2, h / 2);
        return QRect(w / 4, h / 4, w / 2, h / 2);
    }

    // Two to four textures of one size, one after the other.
    ImageSettings SlideShow(int i, int texture, const QSize& size) const {
        ImageSettings plan;
        const int count = 2 + (i / 8) % 3;
        for (const auto& [index, other] : m_textures) {
            if (other == size && (index == texture || plan.entries.size() > 0) && plan.entries.size() < count)
                plan.entries.append(EntryOf(index, QRect(QPoint(0, 0), size)));
        }
        if (plan.entries.size() < 2)
            plan.entries.append(plan.entries.value(0, EntryOf(texture, QRect(QPoint(0, 0), size))));
        plan.flags = 1 + (i / 8) % 3;
        plan.time = 250 * (1 + i % 4);
        return Sized(plan, size.width(), size.height());
    }

    QList<QPair<int, QSize>> m_textures;
};

} // namespace

SampleImageSection SampleImages(const SampleContext& ctx, const QList<QByteArray>& textures) {
    const ToolImages tools(int(textures.size()));
    const OrdinaryImages ordinary(textures);
    SampleImageSection section;
    section.textures = tools.Textures();
    section.images.reserve(ctx.imageCount);
    for (int i = 0; i < ctx.imageCount; ++i) {
        const auto plan = tools.Images().contains(i) ? std::optional(tools.Images()[i]) : ordinary.Image(i);
        section.images.append(plan ? ImageRecordBytes(*plan) : QByteArray());
    }
    return section;
}
