// Theme folders: the input is a small folder in a plain form (per file: a
// name length byte, the name, a 16-bit big-endian length, the bytes), written
// out and packed as `pack` does. Whatever it holds, packing ends with a
// database or a message naming what is wrong, and never reaches outside the
// folder.
#include "../FuzzInput.h"
#include "db/DbStore.h"
#include "theme/ThemePack.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Plain relative names only: the folder is written by this target, and a
// name must not let it write anywhere else.
bool Usable(const QString& name) {
    if (name.isEmpty() || name.startsWith(u'/') || name.contains(u'\\') || name.contains(QChar(0)))
        return false;
    for (const QString& part : name.split(u'/'))
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    return true;
}

void WriteFolder(const QByteArray& input, const QString& root) {
    qsizetype at = 0;
    while (at < input.size()) {
        const int nameLength = uint8_t(input[at++]);
        if (at + nameLength + 2 > input.size())
            return;
        const QString name = QString::fromUtf8(input.mid(at, nameLength));
        at += nameLength;
        const int length = uint8_t(input[at]) << 8 | uint8_t(input[at + 1]);
        at += 2;
        const QByteArray bytes = input.mid(at, length);
        at += length;
        if (!Usable(name))
            continue;
        const QString path = root + u'/' + name;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QTemporaryDir dir;
    if (!dir.isValid())
        return 0;
    const QString root = dir.filePath(QStringLiteral("theme"));
    QDir().mkpath(root);
    WriteFolder(FuzzInput::Bytes(data, size), root);
    DbStore db;
    QString error;
    const bool packed = ThemePack::Pack(root, db, error);
    FuzzInput::Expect(packed ? error.isEmpty() : !error.isEmpty());
    if (!packed)
        FuzzInput::Expect(db.GetSectionCount() == 0);
    return 0;
}
