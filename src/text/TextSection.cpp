/*
 * Collects the stored text of each non-empty element of the database's TEXT section, keyed by
 * element index.
 */
#include "text/TextSection.h"
#include "db/GraphicDB.h"
#include "text/TextRecord.h"

QMap<int, QString> TextSection::StoredTexts(const GraphicDB& db) {
    QMap<int, QString> texts;
    // Without a TEXT section the map is empty.
    const int section = db.FindSection("TEXT");
    if (section < 0)
        return texts;
    for (int i = 0; i < db.GetElementCount(section); ++i) {
        const QByteArray record = db.GetElement(section, i);
        if (!record.isEmpty())
            texts.insert(i, TextRecord::StoredText(record));
    }
    return texts;
}
