// The text exchange file imported into a small TEXT section: every line is
// either imported or reported, and undo brings the section back.
#include "../FuzzInput.h"
#include "db/ContainerFormat.h"
#include "db/GraphicDB.h"
#include "text/TextFile.h"
#include "text/TextRecord.h"

namespace {
QByteArray Section() {
    QList<DbSection> sections(1);
    sections[0].name = "TEXT2000";
    for (int i = 0; i < 8; ++i)
        sections[0].elements.append(i == 5 ? QByteArray() : TextRecord::TextToFile(QString::number(i)));
    return ContainerFormat::Write(DbHeader::Default(), sections, false);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QByteArray start = Section();
    GraphicDB db;
    FuzzInput::Expect(db.LoadBytes(start, false) == 0);
    QString error;
    TextFile::Problems problems;
    if (!TextFile::Import(db, 0, FuzzInput::Bytes(data, size), error, &problems)) {
        FuzzInput::Expect(!error.isEmpty() && !db.IsModified());
        return 0;
    }
    while (db.history()->canUndo())
        db.history()->undo();
    for (int i = 0; i < 8; ++i)
        FuzzInput::Expect(db.GetElement(0, i) ==
                          (i == 5 ? QByteArray() : TextRecord::TextToFile(QString::number(i))));
    return 0;
}
