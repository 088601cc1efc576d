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
};
