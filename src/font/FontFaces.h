#pragma once
#include <QString>
#include <QStringList>

// The desktop's font faces as the rebuilding offers them: face numbers 1, 2,
// ... name the families sorted by name in byte order (0 and -1 are taken by
// the source table for "keep" and "drop").
class FontFaces {
  public:
    FontFaces();
    // A fixed list, for tests and for a chosen family.
    explicit FontFaces(QStringList families);

    int count() const { return int(m_families.size()); }
    // Empty for a number that names no face.
    QString family(int face) const;
    // The face of `family` (letter case ignored), or 0 when there is none.
    int faceOf(const QString& family) const;
    // The desktop's sans serif face, else the first one; 0 without faces.
    int defaultFace() const;
    const QStringList& families() const { return m_families; }

  private:
    QStringList m_families;
};
