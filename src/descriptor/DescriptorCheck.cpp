/*
 * Compares a database file with the .inf descriptor beside it. Check reads the descriptor and the
 * file's checksum. ProblemOf tests, in order, the descriptor's own checksum in bytes 0..3, the
 * data checksum in bytes 4..7 and the SIZE: line, and returns the first mismatch in words.
 */
#include "descriptor/DescriptorCheck.h"
#include "db/CheckReport.h"
#include "db/RegularFile.h"
#include "descriptor/DescriptorFile.h"

#include <QFile>
#include <QFileInfo>

QString DescriptorCheck::ProblemOf(const QByteArray& descriptor, qint64 dataSize, uint16_t dataCrc) {
    if (descriptor.size() < 8)
        return QStringLiteral("the descriptor is too short to hold its checksums");
    // The own checksum covers everything from byte 4 on, data checksum included; case is ignored
    // because CrcText writes lower-case hex.
    const QByteArray own = DescriptorFile::CrcText(DescriptorFile::DescriptorCrc(descriptor.mid(4)));
    if (descriptor.left(4).toLower() != own)
        return QStringLiteral("the descriptor's own checksum reads %1; its text gives %2")
            .arg(QString::fromLatin1(descriptor.left(4)), QString::fromLatin1(own));
    if (descriptor.mid(4, 4).toLower() != DescriptorFile::CrcText(dataCrc))
        return QStringLiteral("the descriptor gives the checksum %1; the file's is %2")
            .arg(QString::fromLatin1(descriptor.mid(4, 4)),
                 QString::fromLatin1(DescriptorFile::CrcText(dataCrc)));
    const QByteArray size = DescriptorFile::KeyValue(descriptor, "SIZE:");
    // KeyValue gives a null array when there is no SIZE: line, shown as (none); a size with spaces
    // or leading zeros also fails this textual comparison.
    if (size != QByteArray::number(dataSize))
        return QStringLiteral("the descriptor gives the size %1; the file has %2 bytes")
            .arg(size.isNull() ? QStringLiteral("(none)") : QString::fromLatin1(size))
            .arg(dataSize);
    return {};
}

void DescriptorCheck::Check(CheckReport& report, const QString& dataPath) {
    QFile descriptor(dataPath + QStringLiteral(".inf"));
    if (dataPath.isEmpty() || !descriptor.exists())
        return;
    uint16_t dataCrc = 0;
    // A descriptor that is no regular file, or a data file that cannot be read through, gives a
    // single "cannot be read" entry.
    if (!RegularFile::Open(descriptor) || !DescriptorFile::DescriptorCrcOfFile(dataPath, dataCrc)) {
        report.AddForFile(QStringLiteral("the descriptor %1 cannot be read").arg(descriptor.fileName()));
        return;
    }
    // A descriptor is a few lines; anything far larger is not one.
    const QByteArray text = descriptor.read(1 << 16);
    const QString problem = ProblemOf(text, QFileInfo(dataPath).size(), dataCrc);
    if (!problem.isEmpty())
        report.AddForFile(problem + QStringLiteral(" (%1)").arg(descriptor.fileName()));
}
