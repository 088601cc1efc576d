#pragma once
#include <QString>
#include <optional>

class GraphicDB;

// Turns the command line's way of naming a section and an element into
// indices: a section by its index or by a name prefix (as FindSection
// matches it), an element index in decimal or with a 0x prefix in hexadecimal.
class ElementLocator {
  public:
    // The section index, or -1 when no section matches.
    static int Section(const GraphicDB& db, const QString& text);
    static std::optional<int> Index(const QString& text);
};
