/*
 * Copies every present TXUR element when constructed, then a thread of its own decodes them in
 * order, marks photographs and shrinks each to a thumbnail. m_made is the only value the reader
 * and the thread share while work runs: the thread writes a Thumb fully before raising it. Start
 * launches or resumes the work and Stop joins, and the destructor stops, so the thread never
 * outlives the object.
 */
#include "tools/RecolourThumbnails.h"

#include "db/DbStore.h"
#include "tools/RecolourScope.h"
#include "tools/RecolourTexture.h"

RecolourThumbnails::RecolourThumbnails(const DbStore& db) {
    const int section = db.FindSection(QByteArrayLiteral("TXUR"));
    // With no TXUR section both lists stay empty, so count() is 0 and finished() is true at once.
    // Empty slots are skipped, so thumb i need not be texture i: Thumb::texture holds the real
    // index.
    for (int t = 0; section >= 0 && t < db.GetElementCount(section); ++t)
        if (db.HasElement(section, t)) {
            m_elements.push_back(db.GetElement(section, t));
            m_thumbs.push_back(Thumb{t, false, {}});
        }
}

RecolourThumbnails::~RecolourThumbnails() {
    Stop();
}

void RecolourThumbnails::Start() {
    // After Stop the joined thread is no longer joinable, so a later Start resumes where made()
    // left off.
    if (m_thread.joinable() || finished())
        return;
    m_stop = false;
    m_thread = std::thread([this] { run(); });
}

void RecolourThumbnails::Stop() {
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

QImage RecolourThumbnails::Thumbnail(const QImage& straight) {
    if (straight.isNull())
        return {};
    // A picture already within Size a side keeps its own size; a 96 x 32 texture becomes 48 x 16.
    QImage small = straight.width() <= Size && straight.height() <= Size
                       ? straight
                       : straight.scaled(Size, Size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return small.convertToFormat(QImage::Format_ARGB32);
}

void RecolourThumbnails::run() {
    // The stop flag is checked before each texture, so Stop waits for at most one texture's
    // decoding.
    for (int i = made(); i < count() && !m_stop; ++i) {
        const QImage picture = RecolourTexture::StraightPicture(m_elements[size_t(i)]);
        Thumb& thumb = m_thumbs[size_t(i)];
        thumb.photo =
            !picture.isNull() && RecolourTexture::DistinctColours(picture, RecolourScope::PhotoColours) >
                                     RecolourScope::PhotoColours;
        thumb.picture = Thumbnail(picture);
        // A release store after the Thumb is written: a reader that loads made() with acquire sees
        // the whole Thumb.
        m_made.store(i + 1, std::memory_order_release);
    }
}
