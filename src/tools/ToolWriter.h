#pragma once
#include "texture/ImageWrite.h"

#include <QList>
#include <QString>

#include <functional>

class GraphicDB;

// Writes a tool's pictures into their image elements as one undoable step and
// says which elements could not be written, so a failure never passes for success.
class ToolWriter {
  public:
    struct Result {
        QList<int> written; // image elements, in write order, each once
        QList<int> failed;  // likewise
        bool ok() const { return failed.isEmpty(); }
    };

    // Every write in order (each texture decoded and encoded once), grouped
    // as one undo step named `action`. A write that fails does not stop the
    // others.
    static Result Store(GraphicDB& db, const ImageWrites& writes, const QString& action);

    // "IMAG_0317", as the section tree names the element.
    static QString ElementName(int image);
    // "IMAG_0317, IMAG_0318", each element once, in the given order.
    static QString ElementList(const QList<int>& images);
    // The message for elements that could not be written; empty when none.
    static QString FailureMessage(const QList<int>& failed);
    // The message for elements a tool needs but the database lacks or cannot
    // use; empty when none. With `why`, each element is named on its own line
    // with what is wrong with it.
    static QString MissingMessage(const QList<int>& missing,
                                  const std::function<QString(int image)>& why = {});
};
