/*
 * Only a count of exactly 1 takes the singular, so Of(0, "texture") gives "0 textures".
 */
#include "gui/Counted.h"

QString Counted::Of(qsizetype count, const QString& singular, const QString& plural) {
    const QString noun = count == 1 ? singular : plural.isEmpty() ? singular + u's' : plural;
    return QString::number(count) + u' ' + noun;
}
