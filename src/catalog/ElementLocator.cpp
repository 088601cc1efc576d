/*
 * Turns command-line text into section and element indices. Section tries a plain index first and
 * only then asks the database by name; Index accepts decimal or 0x-prefixed hexadecimal.
 */
#include "catalog/ElementLocator.h"
#include "db/GraphicDB.h"

#include <QRegularExpression>

int ElementLocator::Section(const GraphicDB& db, const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (digits.match(text).hasMatch()) {
        bool ok = false;
        const int index = text.toInt(&ok);
        // An index at or past GetSectionCount, or digits beyond int's range (ok is false), gives
        // -1. Text made only of digits never reaches FindSection.
        return ok && index < db.GetSectionCount() ? index : -1;
    }
    return db.FindSection(text.toLatin1());
}

std::optional<int> ElementLocator::Index(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^(?:0[xX]([0-9A-Fa-f]+)|([0-9]+))$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    bool ok = false;
    // Group 1 is captured only in the 0x form. "0x1F" gives 31 and "010" gives 10, while
    // 0x80000000 overflows int and gives nullopt.
    const int value = m.capturedLength(1) > 0 ? m.captured(1).toInt(&ok, 16) : m.captured(2).toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}
