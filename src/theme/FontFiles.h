#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include "theme/SlotFileReader.h"
#include <functional>
#include <optional>

// A base font as its glyph strip (the same BMP as the font export) and a
// JSON file that carries what the strip cannot: the record exactly as
// stored and a digest of the strip as written. While the strip still has
// that digest the stored record comes back unchanged; an edited strip is
// packed into a new record as the font import does.
class FontFiles {
  public:
    struct Unpacked {
        QByteArray json;
        QByteArray strip; // BMP bytes
    };
    // `stripName` is the strip's file name as the JSON names it. Nothing for
    // a font without a strip (no header, no readable glyph).
    static std::optional<Unpacked> ToFiles(const QByteArray& element, const QString& stripName);

    static std::optional<QByteArray> FromFiles(const QJsonObject& json, const QString& path,
                                               const QByteArray& text, const SlotFileReader& read,
                                               QString& error);
};
