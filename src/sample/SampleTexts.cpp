/*
 * Generates the TEXT, TXCO and RAWD sample sections. Texts cycle through a fixed multilingual
 * phrase list with some empty slots. Colours come from a fixed table, each written into a
 * minimum-size record. Raw data is three small archives laid out by rawArchive.
 */
#include "db/ByteBuffer.h"
#include "sample/SampleSections.h"
#include "text/TextColourRecord.h"
#include "text/TextRecord.h"

#include <QColor>
#include <QPair>
#include <QStringList>

namespace {

// Screen texts of a head unit in the languages it ships with; "|" is a line break.
const QStringList& phrases() {
    static const QStringList list{
        QStringLiteral("Navigation"),
        QStringLiteral("Destination|reached"),
        QStringLiteral("Turn left in %d m"),
        QString::fromUtf8("Téléphone"),
        QString::fromUtf8("Réglages du système|Écran et luminosité"),
        QString::fromUtf8("Straße wählen"),
        QString::fromUtf8("Configuración|de audio"),
        QString::fromUtf8("Città più vicina"),
        QString::fromUtf8("Πλοήγηση"),
        QString::fromUtf8("Ρυθμίσεις|ήχου"),
        QString::fromUtf8("ΠΡΟΟΡΙΣΜΟΣ"),
        QString::fromUtf8("Навигация"),
        QString::fromUtf8("Настройки|экрана"),
        QString::fromUtf8("ТЕЛЕФОН"),
        QStringLiteral("|Radio FM"),
        QStringLiteral("MP3"),
    };
    return list;
}

bool isEmptySlot(int index) {
    // Empty slots fall at 3 and 7, then every 29 after 7: 36, 65 and so on.
    return index % 29 == 7 || index == 3;
}

struct RawFile {
    QByteArray name;
    QByteArray data;
};

QByteArray rawArchive(const QList<RawFile>& files) {
    constexpr int table = 16;
    constexpr int entrySize = 60;
    // Sixteen header bytes, a 60-byte entry per file, then each file's data padded to 4 bytes; the
    // three-file archive comes to 196 + 36 + 24 + 64 = 320 bytes.
    qint64 size = table + entrySize * qint64(files.size());
    for (const RawFile& f : files)
        size += (f.data.size() + 3) & ~3;
    ByteBuffer out(QByteArray(size, '\0'));
    out.setU32(8, 0x00010000);
    out.setU32(12, uint32_t(files.size()));
    qint64 data = table + entrySize * qint64(files.size());
    for (int k = 0; k < files.size(); ++k) {
        const qint64 entry = table + entrySize * qint64(k);
        // At most 47 name bytes are written, so byte 47 of the zeroed entry stays zero before the
        // offset at 48.
        out.write(entry, files[k].name.left(47));
        // The stored offset is 12 less than the data's position: the first file of the three-file
        // archive sits at 196 and is stored as 184, the next sits at 232 and is stored as 220.
        out.setU32(entry + 48, uint32_t(data - 12));
        out.setU32(entry + 52, uint32_t(files[k].data.size()));
        out.write(data, files[k].data);
        // Advancing by the padded size keeps every file starting on a 4-byte boundary.
        data += (files[k].data.size() + 3) & ~3;
    }
    return out.bytes();
}

QByteArray pattern(int length, int seed) {
    QByteArray out(length, '\0');
    // Byte i is (i * 7 + seed * 13) mod 256, so seed 2 starts 26, 33, 40.
    for (int i = 0; i < length; ++i)
        out[i] = char((i * 7 + seed * 13) & 0xFF);
    return out;
}

} // namespace

QList<QByteArray> SampleTexts(const SampleContext& ctx) {
    QList<QByteArray> elements;
    const QStringList& list = phrases();
    for (int i = 0; i < ctx.textCount; ++i) {
        if (isEmptySlot(i)) {
            elements.append(QByteArray());
            continue;
        }
        QString text = list.at(i % list.size());
        // After the first pass through the list, the index is appended to keep texts distinct:
        // element 17 reads "Destination|reached 17", and since slot 3 is empty, "Turn left in %d
        // m" first appears at 19.
        if (i >= list.size())
            text += QStringLiteral(" %1").arg(i);
        elements.append(TextRecord::TextToFile(text));
    }
    return elements;
}

QList<QByteArray> SampleTextColours(const SampleContext&) {
    // One colour per known role (0 to 21) and two beyond; the unused roles
    // carry no colour, as on the head unit.
    static const QList<QColor> colours{QColor(0xFF, 0xFF, 0xFF),
                                       QColor(0xE0, 0xE0, 0xE0),
                                       QColor(),
                                       QColor(0xFF, 0xD0, 0x40),
                                       QColor(0x40, 0x80, 0xC0),
                                       QColor(0xFF, 0x80, 0x00),
                                       QColor(0x80, 0x80, 0x80),
                                       QColor(0xC0, 0xF0, 0xFF),
                                       QColor(),
                                       QColor(),
                                       QColor(),
                                       QColor(),
                                       QColor(),
                                       QColor(),
                                       QColor(),
                                       QColor(),
                                       QColor(),
                                       QColor(),
                                       QColor(0x20, 0x20, 0x20),
                                       QColor(0x00, 0x00, 0x00),
                                       QColor(0x60, 0x60, 0x60),
                                       QColor(0x10, 0x30, 0x50),
                                       QColor(0x12, 0x34, 0x56),
                                       QColor(0xAB, 0xCD, 0xEF)};
    QList<QByteArray> elements;
    for (const QColor& c : colours) {
        // Each record starts zeroed at the minimum size before its colour is written.
        QByteArray record(TextColourRecord::MinimumSize, '\0');
        TextColourRecord::WriteColour(record, c);
        elements.append(record);
    }
    return elements;
}

QList<QByteArray> SampleRawData(const SampleContext&) {
    // The empty archive is just its 16-byte header with a file count of 0.
    return {
        rawArchive({{"readme.txt", "Sample archive of the head unit.\r\n"},
                    {"config.bin", pattern(24, 1)},
                    {"sounds\\beep.raw", pattern(64, 2)}}),
        rawArchive({{"logo.dat", pattern(40, 3)}, {"tables/speed.tbl", pattern(12, 4)}}),
        rawArchive({}),
    };
}
