/*
 * Escapes C0 controls, DEL and C1 controls one UTF-16 unit at a time; for example, ESC becomes
 * \x1B.
 */
#include "db/TerminalText.h"

QString TerminalText::Escaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u < 0xA0))
            out += QString::asprintf("\\x%02X", unsigned(u));
        else
            out += c;
    }
    return out;
}
