#pragma once
#include <QByteArray>
#include <QImage>
#include <QList>
#include <atomic>
#include <thread>
#include <vector>

class DbStore;

// Small pictures of every texture for the recolour preview, made on a thread
// of their own in index order while the dialog is open, each with whether
// the texture is a photograph. The preview recolours these, never the
// textures themselves, so it follows a slider at once.
class RecolourThumbnails {
  public:
    static constexpr int Size = 48;

    struct Thumb {
        int texture = -1;
        bool photo = false;
        QImage picture; // straight colour (Format_ARGB32), at most Size a side; null when unreadable
    };

    // Takes the texture elements as they are now (shared, not copied); the
    // database may not change while the thumbnails are made.
    explicit RecolourThumbnails(const DbStore& db);
    ~RecolourThumbnails();
    RecolourThumbnails(const RecolourThumbnails&) = delete;
    RecolourThumbnails& operator=(const RecolourThumbnails&) = delete;

    // Starts or resumes the work; Stop waits until the thread has ended.
    void Start();
    void Stop();

    int count() const { return int(m_thumbs.size()); }
    // How many thumbnails, from the first on, are made.
    int made() const { return m_made.load(std::memory_order_acquire); }
    // Thumbnail i (0 .. made() - 1), in texture index order.
    const Thumb& at(int i) const { return m_thumbs[size_t(i)]; }
    bool finished() const { return made() == count(); }

    static QImage Thumbnail(const QImage& straight);

  private:
    void run();

    std::vector<QByteArray> m_elements;
    std::vector<Thumb> m_thumbs;
    std::atomic<int> m_made{0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
