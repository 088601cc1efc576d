#pragma once
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <functional>

// Answers the modal message boxes a test triggers, recording their texts.
// `answers` are the buttons pressed in turn; when they run out, the default
// button is pressed.
class MessageBoxCloser : public QObject {
  public:
    explicit MessageBoxCloser(QList<QMessageBox::StandardButton> answers = {})
        : m_answers(std::move(answers)) {
        connect(&m_timer, &QTimer::timeout, this, &MessageBoxCloser::poll);
        m_timer.start(5);
    }
    QStringList texts;
    // Runs while each box is up, before it is answered.
    std::function<void()> whileShown;

  private:
    void poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        texts.append(box->text());
        if (whileShown)
            whileShown();
        QAbstractButton* button = nullptr;
        if (!m_answers.isEmpty())
            button = box->button(m_answers.takeFirst());
        if (!button)
            button = box->defaultButton();
        if (button)
            button->click();
        else
            box->accept();
    }
    QList<QMessageBox::StandardButton> m_answers;
    QTimer m_timer;
};
