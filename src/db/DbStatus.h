#pragma once

// Status codes of the database; the numbers are shown to users in messages.
enum DbStatus : int {
    DbOk = 0,
    DbBadMagic = -1,
    DbOutOfMemory = -2,
    DbCannotOpen = -3,
    DbCannotCreate = -4,
    DbTooShort = -5,
    DbWriteFailed = -6,
    DbBadSection = -7,
    DbBadElement = -8,
    // Offsets and sizes are 32-bit fields: a database whose section data
    // reaches 4 GiB (16 GiB of words for MAPGFX) cannot be written without
    // truncating them.
    DbTooLarge = -9,
};
