/*
 * Maps a TXCO element index to a fixed description of its on-screen use, built once into a static
 * list on the first call.
 */
#include "text/TextColourRole.h"
#include <QStringList>

QString TextColourRole::Description(int index) {
    static const QString notUsed = QStringLiteral("Not used");
    static const QString unknownUse = QStringLiteral("Used but unknown by me");
    static const QStringList roles = [] {
        QStringList list{QStringLiteral("Title of popup window or frame"),
                         QStringLiteral("Normal text"),
                         notUsed,
                         QStringLiteral("Brightest text or selected text"),
                         QStringLiteral("MP3 files copy in background"),
                         QStringLiteral("Selected button"),
                         QStringLiteral("Button or menu option not available"),
                         QStringLiteral("Temperature and time in main page")};
        // Indices 8 to 17 are unused, which gives 22 entries: 0 to 7, ten unused, then 18 to 21.
        for (int i = 8; i <= 17; ++i)
            list.append(notUsed);
        list << unknownUse << QStringLiteral("Zoom/Scale value in map view") << unknownUse
             << QStringLiteral("Little left map window background");
        return list;
    }();
    // Negative indices and any from 22 upward read as "unknown".
    if (index < 0 || index >= roles.size())
        return QStringLiteral("unknown");
    return roles.at(index);
}
