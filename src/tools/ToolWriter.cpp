/*
 * Stores a batch of image pictures between beginMacro and endMacro under the given action name,
 * then sorts the images into written and failed lists. Also builds the element names and lists
 * used in messages to the user. AddOnce keeps the first-seen order while dropping repeats.
 */
#include "tools/ToolWriter.h"

#include "db/GraphicDB.h"
#include "texture/ImagePicture.h"

#include <QSet>

namespace {

// Appends `image` unless `seen` holds it already: a tool writes hundreds of
// tiles, so the images are remembered in a set, not searched for in the list.
void AddOnce(QList<int>& list, QSet<int>& seen, int image) {
    if (!seen.contains(image)) {
        seen.insert(image);
        list.append(image);
    }
}

} // namespace

ToolWriter::Result ToolWriter::Store(GraphicDB& db, const ImageWrites& writes, const QString& action) {
    Result result;
    // Every write of the batch falls between beginMacro and endMacro, grouped under `action`.
    db.history()->beginMacro(action);
    const QList<bool> stored = ImagePicture::StoreImagePictures(db, writes);
    db.history()->endMacro();
    QSet<int> written, failed;
    // stored holds one flag per write, in the same order as writes. An image that one write stores
    // and another fails appears in both lists.
    for (qsizetype i = 0; i < writes.size(); ++i)
        if (stored[i])
            AddOnce(result.written, written, writes[i].image);
        else
            AddOnce(result.failed, failed, writes[i].image);
    return result;
}

QString ToolWriter::ElementName(int image) {
    // Four upper-case hex digits with leading zeros: image 26 gives "IMAG_001A".
    return QStringLiteral("IMAG_%1").arg(image, 4, 16, QLatin1Char('0')).toUpper();
}

QString ToolWriter::ElementList(const QList<int>& images) {
    QList<int> distinct;
    QSet<int> seen;
    for (int image : images)
        AddOnce(distinct, seen, image);
    QStringList names;
    for (int image : distinct)
        names.append(ElementName(image));
    return names.join(QStringLiteral(", "));
}

QString ToolWriter::FailureMessage(const QList<int>& failed) {
    if (failed.isEmpty())
        return {};
    return QStringLiteral("These image elements could not be written:\n") + ElementList(failed);
}

// Without `why` the images are joined on one line; with it, each distinct image gets a line of its
// own with its cause, and an empty cause reads "missing".
QString ToolWriter::MissingMessage(const QList<int>& missing, const std::function<QString(int image)>& why) {
    if (missing.isEmpty())
        return {};
    if (!why)
        return QStringLiteral("These image elements are missing and will not be written:\n") +
               ElementList(missing);
    QString text =
        QStringLiteral("These image elements are missing or cannot be used and will not be written:");
    QList<int> named;
    for (int image : missing) {
        if (named.contains(image))
            continue;
        named.append(image);
        const QString cause = why(image);
        text += u'\n' + ElementName(image) + QStringLiteral(": ") +
                (cause.isEmpty() ? QStringLiteral("missing") : cause);
    }
    return text;
}
