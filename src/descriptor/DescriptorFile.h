#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

// The descriptor the head unit's updater reads beside a database: the saved
// file's size and checksum, and a checksum of the descriptor itself.
class DescriptorFile {
  public:
    // The updater decides these two: MSB-first CRC-16 over this generator
    // polynomial, starting from this value, without final inversion.
    static constexpr uint16_t CrcPolynomial = 0x1021;
    static constexpr uint16_t CrcStart = 0xFFFF;

    static const QByteArray NewContent;

    static uint16_t DescriptorCrc(const QByteArray& bytes);
    // A checksum as the descriptor writes it: four lower-case hex digits.
    static QByteArray CrcText(uint16_t crc);
    // Continues a checksum over more bytes (start from CrcStart).
    static uint16_t CrcUpdate(uint16_t crc, const char* data, qint64 length);
    // The ways of computing it, from the plainest: the table, carry-less
    // multiplication, the same 256 bits wide. CrcUpdate takes the last this
    // processor has; every one gives the same checksum.
    enum class CrcWay { Table, Folding, WideFolding };
    static QList<CrcWay> CrcWays();
    static uint16_t CrcUpdate(CrcWay way, uint16_t crc, const char* data, qint64 length);
    // False when the file cannot be read.
    static bool DescriptorCrcOfFile(const QString& path, uint16_t& crc);

    // Refreshes the descriptor of `dataPath` with the data file's size.
    static bool UpdateDescriptor(const QString& dataPath);
    // The same, for a data file whose size and checksum are known from writing it.
    static bool UpdateDescriptor(const QString& dataPath, qint64 size, uint16_t dataCrc,
                                 QString* cause = nullptr);
    // Refreshes the checksums of the descriptor of `dataPath` and, with a key,
    // sets the first line starting with that key to key + value.
    static bool WriteDescriptor(const QString& dataPath, const QByteArray& key, const QByteArray& value);

    // The rest of the first line that starts with `key` (as the refresh finds
    // it), without its line break; null when no line does.
    static QByteArray KeyValue(const QByteArray& descriptor, const QByteArray& key);

    // The descriptor text after the refresh: exposed for the checks of its rules.
    static QByteArray Refreshed(QByteArray descriptor, const uint16_t* dataCrc, const QByteArray& key,
                                const QByteArray& value);

  private:
    static bool writeDescriptor(const QString& dataPath, const uint16_t* dataCrc, const QByteArray& key,
                                const QByteArray& value, QString* cause = nullptr);
};
