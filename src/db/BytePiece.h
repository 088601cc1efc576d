#pragma once
#include <QtGlobal>

// A run of bytes somebody else owns, handed on without being copied.
struct BytePiece {
    const char* data;
    qint64 size;
};
