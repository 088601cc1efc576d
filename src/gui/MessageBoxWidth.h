#pragma once
#include <QObject>

class QFont;
class QMessageBox;
class QString;

// A message box sizes itself to its text, and the window manager cuts a
// title longer than that. Installed on the application, this widens every
// message box (the static ones too) to the room its title needs before it
// shows; boxes with short titles keep their size.
class MessageBoxWidth : public QObject {
    Q_OBJECT
  public:
    // Once per application; further calls do nothing.
    static void Install();
    // The width a title bar needs to show `title` whole: the text in the
    // title font, with room for the window's icon and buttons.
    static int TitleRoom(const QString& title);
    // The font title bars are assumed to use: the application's, bold.
    static QFont TitleFont();
    // Makes `box` at least TitleRoom() wide, never wider than its screen.
    static void Fit(QMessageBox& box);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    using QObject::QObject;
};
