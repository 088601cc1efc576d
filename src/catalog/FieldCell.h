#pragma once
#include <QColor>
#include <QString>

// What the "Value" cell of a field row holds: the shown text and, for a
// colour field, the colour (invalid for "no colour"). The text of a colour
// is "#RRGGBB" in upper case, or empty for no colour.
struct FieldCell {
    QString text;
    QColor colour;
};
