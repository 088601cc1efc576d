#pragma once
#include <QByteArray>
#include <QMap>
#include <QString>
#include <optional>

// The one-file-per-section forms: texts.json holds every text of a TEXT
// section, colours.json every colour of a TXCO section, each an object keyed
// by the slot index in four upper-case hexadecimal digits, one entry a line.
class SlotListJson {
  public:
    // The text of a TEXT record, when the record is exactly what that text
    // stores (reloc and nreloc 0, the UTF-16 text, its terminator, zero
    // fill). Any code unit is kept, an unpaired surrogate too.
    static std::optional<QString> TextOf(const QByteArray& element);
    static QByteArray TextElement(const QString& text);
    // "#RRGGBBAA" of a TXCO record of 8 bytes whose first four are zero.
    static std::optional<QString> ColourOf(const QByteArray& element);
    static std::optional<QByteArray> ColourElement(const QString& colour);

    static QByteArray Write(const QMap<int, QString>& values);
    // Every entry of the file; nothing (with `error` naming file and line)
    // when the file is not such an object of strings.
    static std::optional<QMap<int, QString>> Read(const QString& path, const QByteArray& text,
                                                  QString& error);
};
