#pragma once
#include "catalog/FieldDesc.h"

// The view that shows a section type: a field list of its records (with
// the layout of the section's version) or one of the views of its own.
enum class SectionViewKind { Fields, Textures, Images, BaseFonts, Texts, TextColours, RawData };

// One section type as registered: the one place that says what a type code is.
struct SectionTypeEntry {
    const char* code;
    const char* description;
    bool hexDump; // element views end with a hexadecimal dump
    SectionViewKind view;
    std::span<const VersionTable> versions; // record layouts, default first; empty for types without one
};

// The registered section types and their record layouts.
class FieldTables {
  public:
    // Every type, in registration order with the fallback "_UNKNOWN" last.
    static std::span<const SectionTypeEntry> All();
    // The layouts of a type code ("ACLK", ..., "_UNKNOWN"), default first;
    // empty for a code that has none.
    static std::span<const VersionTable> Versions(const char* code);
};
