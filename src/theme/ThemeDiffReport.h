#pragma once
#include <QString>

class DbStore;
struct ThemeDiff;

// The diff as one self-contained HTML page with its pictures beside it:
// old and new thumbnails of each changed texture side by side and a
// difference picture.
class ThemeDiffReport {
  public:
    // Writes DIR/index.html and the pictures as new files (a link found at
    // one of their names is replaced, not followed); false with `error` set
    // when a file cannot be written. A DIR that is itself a symbolic link is
    // followed once; `note` then names where the report went.
    static bool Write(const ThemeDiff& diff, const DbStore& a, const DbStore& b, const QString& titleA,
                      const QString& titleB, const QString& dir, QString& error, QString* note = nullptr);
};
