/*
 * Moves a base font element between the database and a BMP strip file, and words the outcome for
 * the user. Export decodes the element through FontStrip::FromBfnt and saves it as a 32-bit BMP.
 * Import loads any picture and hands it to Store, which packs it with BfntBuilder and writes it
 * back into the element. Each step returns its own Result, and Message turns a Result and its
 * reason into the text shown.
 */
#include "font/FontStripFile.h"
#include "db/GraphicDB.h"
#include "font/BfntBuilder.h"
#include "font/BfntRecord.h"
#include "font/FontStrip.h"
#include "db/FileError.h"
#include "texture/PictureFile.h"

QString FontStripFile::FileName(int element) {
    // Four upper-case hex digits: element 26 gives BFNT001A.BMP.
    return QString::asprintf("BFNT%04X.BMP", element);
}

FontStripFile::Result FontStripFile::Export(const GraphicDB& db, int section, int element,
                                            const QString& path, QString* why) {
    const BfntRecord record(db.GetElement(section, element));
    if (record.isEmpty())
        return Result::NoElement;
    const QImage strip = FontStrip::FromBfnt(record);
    FileError error;
    if (strip.isNull() || !PictureFile::SaveBmp32(path, strip, &error)) {
        // A strip that could not be made has no file error behind it, so its reason is fixed text.
        if (why)
            *why = strip.isNull() ? QStringLiteral("the font strip could not be made") : error.cause;
        return Result::SaveFailed;
    }
    return Result::Done;
}

FontStripFile::Result FontStripFile::Import(GraphicDB& db, int section, int element, const QString& path,
                                            QString* why) {
    const QImage strip = PictureFile::Load(path, why);
    // A picture of zero width or height counts as a failed load even when the file itself was
    // read.
    if (strip.isNull() || strip.size().isEmpty())
        return Result::LoadFailed;
    return Store(db, section, element, strip, why);
}

FontStripFile::Result FontStripFile::Store(GraphicDB& db, int section, int element, const QImage& strip,
                                           QString* why) {
    const auto record = BfntBuilder::BuildBfnt(strip, why);
    if (!record)
        return Result::BuildFailed;
    // Any negative status from SetElement is reported as UpdateFailed.
    return db.SetElement(section, element, *record) < 0 ? Result::UpdateFailed : Result::Done;
}

QString FontStripFile::Message(Result result, const QString& path, bool exporting, const QString& why) {
    switch (result) {
    case Result::Done:
        // Exporting gets the lower-case word and importing the capitalised one.
        return exporting ? QStringLiteral("done") : QStringLiteral("Done");
    case Result::NoElement:
        return QStringLiteral("The base font element is empty.");
    case Result::SaveFailed:
        return FileError::WithCause(QStringLiteral("Error saving ") + path, why);
    case Result::LoadFailed:
        return FileError::WithCause(QStringLiteral("Error loading ") + path, why);
    case Result::BuildFailed:
        // The builder's reason, when there is one, goes on its own line.
        return why.isEmpty() ? QStringLiteral("Error loading BFNT")
                             : QStringLiteral("Error loading BFNT\n") + why;
    case Result::UpdateFailed:
        return QStringLiteral("Error updating DB");
    }
    return {};
}
