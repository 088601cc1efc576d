#pragma once
#include <QMap>
#include <QString>

class GraphicDB;

// The texts of a database as the head unit stores them: the first TEXT
// section, each non-empty element's code units as they are (13 a line break).
class TextSection {
  public:
    // Element index -> stored text; empty elements are left out.
    static QMap<int, QString> StoredTexts(const GraphicDB& db);
};
