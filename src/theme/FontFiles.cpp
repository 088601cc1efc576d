/*
 * Turns a base font record into a BMP strip plus JSON, and back again. ToFiles renders the glyph
 * strip, encodes it as a 32-bit BMP, and writes JSON holding the strip's name, height and
 * baseline, a SHA-256 hex digest of the strip bytes, and the whole record in hex. FromFiles reads
 * the strip back. If its digest still matches, the stored record is returned untouched. Otherwise
 * the strip is decoded and packed into a new record. FromFiles does not read height or baseline.
 */
#include "theme/FontFiles.h"
#include "theme/ThemeJson.h"
#include "font/BfntBuilder.h"
#include "font/BfntRecord.h"
#include "font/FontStrip.h"
#include "texture/PictureFile.h"

#include <QCryptographicHash>

#include <limits>

namespace {

// 255 rows of characters and the row of marks above them (BfntBuilder).
constexpr int MaxStripRows = 256;

// toHex gives lowercase hex, so the JSON's "stripSha256" must be lowercase to match in FromFiles.
QByteArray Digest(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}
} // namespace

std::optional<FontFiles::Unpacked> FontFiles::ToFiles(const QByteArray& element, const QString& stripName) {
    const BfntRecord record(element);
    if (!record.hasHeader())
        return std::nullopt;
    const QImage strip = FontStrip::FromBfnt(record);
    if (strip.isNull())
        return std::nullopt;
    Unpacked out;
    out.strip = PictureFile::EncodeBmp32(strip);
    if (out.strip.isEmpty())
        return std::nullopt;
    out.json = "{\n  \"strip\": " + ThemeJson::Quote(stripName) +
               ",\n  \"height\": " + QByteArray::number(record.characterHeight()) +
               ",\n  \"baseline\": " + QByteArray::number(record.baseline()) + ",\n  \"stripSha256\": \"" +
               Digest(out.strip) + "\",\n  \"stored\": \"" + ThemeJson::Hex(element) + "\"\n}\n";
    return out;
}

std::optional<QByteArray> FontFiles::FromFiles(const QJsonObject& json, const QString& path,
                                               const QByteArray& text, const SlotFileReader& read,
                                               QString& error) {
    const QString stripName = json.value(QLatin1String("strip")).toString();
    // The strip's own size is checked from its header once read; the folder's limit bounds the read.
    const std::optional<QByteArray> strip = read(stripName, std::numeric_limits<qint64>::max(), error);
    if (!strip)
        return std::nullopt;
    // Any change to the strip's bytes, even one that leaves the pixels the same, breaks the match
    // and takes the rebuild path below.
    if (Digest(*strip) == json.value(QLatin1String("stripSha256")).toString().toLatin1()) {
        const std::optional<QByteArray> stored =
            ThemeJson::FromHex(json.value(QLatin1String("stored")).toString());
        // Hex that will not decode, or decodes to nothing, is refused rather than returned as an
        // empty record.
        if (!stored || stored->isEmpty()) {
            error =
                ThemeJson::ErrorAt(path, text, QStringLiteral("stored"),
                                   QStringLiteral("\"stored\" must hold the record's bytes in hexadecimal"));
            return std::nullopt;
        }
        return stored;
    }
    // A strip is one row of characters and a row of marks: a picture of more
    // rows is refused before it is decoded, whatever its header promises.
    const QSize declared = PictureFile::DeclaredSize(*strip);
    // For example, a strip declared 300 rows high is refused here. A size that cannot be read from
    // the header is not refused here and is left to Decode.
    if (declared.isValid() && declared.height() > MaxStripRows) {
        error = QStringLiteral("%1: the strip is %2x%3; a base font's strip is at most %4 rows high")
                    .arg(stripName)
                    .arg(declared.width())
                    .arg(declared.height())
                    .arg(MaxStripRows);
        return std::nullopt;
    }
    const QImage picture = PictureFile::Decode(*strip);
    QString why;
    const std::optional<QByteArray> built =
        picture.isNull() ? std::nullopt : BfntBuilder::BuildBfnt(picture, &why);
    if (!built)
        error = QStringLiteral("%1: the strip cannot be packed into a base font%2")
                    .arg(stripName, why.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(why));
    return built;
}
