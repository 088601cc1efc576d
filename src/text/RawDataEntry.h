#pragma once
#include <QString>
#include <cstdint>

// One entry of a raw data archive as listed: its name and where its bytes
// lie in the element.
struct RawDataEntry {
    int index = 0;
    QString name;        // up to 48 8-bit characters
    uint32_t offset = 0; // counted from element offset 12
    uint32_t size = 0;
    bool inRange = false; // the bytes lie wholly inside the element
};
