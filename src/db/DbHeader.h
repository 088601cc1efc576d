#pragma once
#include <QByteArray>
#include <array>
#include <cstdint>

// The 24-byte database header, held exactly as stored in the file.
struct DbHeader {
    static constexpr int Size = 24;
    static constexpr const char* Magic = "GDBF2000";

    std::array<uint8_t, Size> bytes{};

    // Magic, zero name, reserved 0, date 1 January 2009, total 0.
    static DbHeader Default();
    static DbHeader FromBytes(const char* data);

    bool hasMagic() const;
    // Up to 8 characters, stopping at the first zero byte.
    QByteArray name() const;
    void setName(const QByteArray& name);
    int day() const { return bytes[17]; }
    int month() const { return bytes[18]; }
    int year() const { return 2000 + bytes[19]; }
    void setDate(int day, int month, int year);
    uint32_t total() const;
    void setTotal(uint32_t words);

    bool operator==(const DbHeader&) const = default;
};
