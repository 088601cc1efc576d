#pragma once
#include <QString>

// Status codes in words, for the messages users read: the first line keeps
// the code as it always was, the next names the file and says what happened.
class DbStatusText {
  public:
    // What a DbStatus means, as a phrase ("the file ends too early ...").
    static QString Cause(int status);
    // "Error loading VXG file. code : N" and, below it, the file and the
    // cause, with the system's words when known.
    static QString LoadError(const QString& path, int status, const QString& systemCause = {});
    // The same for saving; `systemCause` is the system's own words
    // ("No space left on device"), added when known.
    static QString SaveError(const QString& path, int status, const QString& systemCause = {});
};
