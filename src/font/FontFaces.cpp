/*
 * Keeps the desktop's font families as a list with duplicates removed and sorted by UTF-8 bytes.
 * Face n is entry n - 1, so 0 names no face.
 */
#include "font/FontFaces.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <algorithm>

FontFaces::FontFaces() : FontFaces(QFontDatabase::families()) {}

FontFaces::FontFaces(QStringList families) : m_families(std::move(families)) {
    m_families.removeDuplicates();
    // Byte order rather than locale order gives the same numbering on every machine with the same
    // families; 'Z' (0x5A) sorts before 'a' (0x61).
    std::sort(m_families.begin(), m_families.end(),
              [](const QString& a, const QString& b) { return a.toUtf8() < b.toUtf8(); });
}

QString FontFaces::family(int face) const {
    return face >= 1 && face <= m_families.size() ? m_families[face - 1] : QString();
}

int FontFaces::faceOf(const QString& family) const {
    for (int i = 0; i < m_families.size(); ++i)
        if (m_families[i].compare(family, Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
}

int FontFaces::defaultFace() const {
    QFont sans;
    sans.setStyleHint(QFont::SansSerif);
    sans.setFamilies({QStringLiteral("sans-serif")});
    const int face = faceOf(QFontInfo(sans).family());
    // When the resolved sans serif family is not in the list, face 1 is used instead; with no
    // families at all the result is 0.
    return face > 0 ? face : (m_families.isEmpty() ? 0 : 1);
}
