#pragma once
#include <QList>
#include <QString>

class GraphicDB;

// The images a field can refer to: every non-empty element of the "IMAG"
// section, keyed by its element index, described by its display size and
// the texture of its first entry.
class ImageChoices {
  public:
    struct Choice {
        int index = 0;
        QString text; // "IMAG%04X (%dx%d) TXUR%04X"
    };
    static QList<Choice> List(const GraphicDB& db);
};
