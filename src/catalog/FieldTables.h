#pragma once
#include "catalog/FieldDesc.h"

// The record layouts of every registered section type.
class FieldTables {
public:
    // The layouts of a type code ("ACLK", ..., "_UNKNOWN"), default first;
    // empty for a code that has none.
    static std::span<const VersionTable> Versions(const char* code);
};
