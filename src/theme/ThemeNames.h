#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// Names inside a theme folder. Section names and the header's name are
// bytes from the database: letters, digits, "_" and "-" stand as they are,
// every other byte (the dot included, so a suffix ".2" never collides with a
// name) is written "%XX". Trailing zero bytes are left off; the container
// pads names with them anyway.
class ThemeNames {
  public:
    static constexpr const char* ManifestFile = "theme.json";
    static constexpr const char* TextsFile = "texts.json";
    static constexpr const char* ColoursFile = "colours.json";

    static QString Escape(const QByteArray& bytes);
    // Nothing when the text holds a character that Escape never writes, a
    // broken "%XX", or more than `maxBytes` bytes once unescaped.
    static std::optional<QByteArray> Unescape(const QString& text, int maxBytes);
    // Slot index as four upper-case hexadecimal digits ("%04X").
    static QString Slot(int index);
    // Index of a four-hex-digit key; nothing for anything else.
    static std::optional<int> ParseSlot(const QString& key);

    // `relative` joined to `folder` when it is a plain relative name that
    // stays inside it (no absolute path, drive letter or ".." part, and no
    // link leading out); else empty with `error` naming it.
    static QString Inside(const QString& folder, const QString& relative, QString& error);
};
