#pragma once
#include <QByteArray>
#include <QString>

class CheckReport;

// The integrity check of the descriptor beside a database file: the head
// unit's updater refuses a database whose size or checksum does not match
// its descriptor, or a descriptor whose own checksum is wrong. A missing
// descriptor is no problem: saving writes one.
class DescriptorCheck {
  public:
    static void Check(CheckReport& report, const QString& dataPath);
    // What is wrong with `descriptor` for a data file of that size and
    // checksum; empty when it matches.
    static QString ProblemOf(const QByteArray& descriptor, qint64 dataSize, uint16_t dataCrc);
};
