#include "texture/gui/SlideShowPlayer.h"

#include <QPushButton>

namespace {
constexpr int ShortestInterval = 10; // ms: a time of 0 or 1 still lets the window breathe
}

SlideShowPlayer::SlideShowPlayer(QPushButton* button, Show show, QObject* parent)
    : QObject(parent), m_button(button), m_show(std::move(show)) {
    connect(&m_timer, &QTimer::timeout, this, &SlideShowPlayer::next);
    connect(m_button, &QPushButton::clicked, this, [this] { playing() ? stop() : play(); });
    updateButton();
}

void SlideShowPlayer::play() {
    if (m_show.count() < 2)
        return;
    m_slide = 0;
    m_show.slide(m_slide);
    m_timer.start(qMax(ShortestInterval, m_show.interval()));
    updateButton();
}

void SlideShowPlayer::stop() {
    if (!playing() && m_slide < 0)
        return;
    m_timer.stop();
    m_slide = -1;
    m_show.done();
    updateButton();
}

void SlideShowPlayer::next() {
    const int count = m_show.count();
    if (count < 2)
        return stop();
    m_slide = m_slide + 1 < count ? m_slide + 1 : 0;
    m_show.slide(m_slide);
    if (m_slide == count - 1 && !m_show.loop()) {
        // Played once: the last entry stays in the preview until the user moves on.
        m_timer.stop();
        updateButton();
        return;
    }
    m_timer.setInterval(qMax(ShortestInterval, m_show.interval())); // a time changed while playing counts
}

void SlideShowPlayer::updateButton() {
    m_button->setText(playing() ? QStringLiteral("Stop") : QStringLiteral("&Play"));
    m_button->setToolTip(QStringLiteral("Play the slide show with its time and loop flag"));
    m_button->setEnabled(playing() || m_show.count() > 1);
}
