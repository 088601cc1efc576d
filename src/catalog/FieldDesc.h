#pragma once
#include <span>

// Value kinds of a field-table row. A negative kind is the same value shown
// read-only; 0 ends a table in the head unit's own tools and never occurs in
// our tables, which carry their length instead.
enum FieldKind : int {
    KindNone = 0,
    KindInteger = 1,
    KindEmpty = 2,
    KindColour = 3,
    KindImage = 4,
    KindText = 5,
    KindConstant = 6,
};

// One row of a record layout: where a field lives in the element, how to read
// it and how to show it.
struct FieldDesc {
    int kind;           // FieldKind, negative when read-only
    int offset;         // byte offset inside the element
    int size;           // 1, 2 or 4 bytes; for constants the value itself
    const char* format; // printf-style format of the shown value
    const char* name;   // label in the element view

    FieldKind valueKind() const { return FieldKind(kind < 0 ? -kind : kind); }
    bool editable() const { return kind > 0; }
};

using FieldTable = std::span<const FieldDesc>;

// The layout of one version of a type; version is null for a type that has
// a single layout for every version.
struct VersionTable {
    const char* version;
    FieldTable fields;
};
