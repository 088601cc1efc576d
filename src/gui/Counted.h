#pragma once
#include <QString>

// A count and its noun for a message: "1 texture", "4 textures".
class Counted {
  public:
    static QString Of(qsizetype count, const QString& singular, const QString& plural = QString());
};
