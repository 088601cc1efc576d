#pragma once
#include <QObject>
#include <QTimer>
#include <functional>

class QPushButton;

// Plays an image's slide show in the image editor's preview: every entry in
// turn, `interval` milliseconds apart; with the loop flag it starts again
// after the last entry, without it the show rests on the last entry, as the
// head unit leaves it. The button reads "Play" or "Stop"; Stop gives the
// preview back to the list's cursor.
class SlideShowPlayer : public QObject {
    Q_OBJECT
  public:
    struct Show {
        std::function<int()> count;     // entries of the image
        std::function<int()> interval;  // ms between slides
        std::function<bool()> loop;     // start again after the last one
        std::function<void(int)> slide; // shows entry n in the preview
        std::function<void()> done;     // gives the preview back to the list's cursor
    };

    SlideShowPlayer(QPushButton* button, Show show, QObject* parent = nullptr);

    bool playing() const { return m_timer.isActive(); }
    // The entry shown: the current one while playing, the last one of a
    // finished show; -1 when the preview belongs to the list's cursor.
    int slide() const { return m_slide; }
    void play();
    void stop();
    // The button is usable only for an image with more than one entry.
    void updateButton();

  private:
    void next();

    QPushButton* m_button;
    Show m_show;
    QTimer m_timer;
    int m_slide = -1;
};
