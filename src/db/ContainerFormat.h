#pragma once
#include "db/DbHeader.h"
#include "db/DbSection.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class ByteSink;
class ByteSource;

// The container's byte layout: header, sections with offset tables, data,
// padding. Reading works on the whole file in memory, one buffer that the
// elements share, and checks every length against what is left before it
// uses it.
class ContainerFormat {
  public:
    static constexpr uint32_t EmptySlot = 0xFFFFFFFFu;

    struct Content {
        DbHeader header;
        QList<DbSection> sections;
        // What the file holds that writing the content again does not give
        // back, one line each: a section size field other than the bytes the
        // section takes, padding that is not zero, offsets that do not start
        // at zero. Such a file loads, but a copy of it differs there.
        QStringList unkept;
    };

    // What a load may hold unless told otherwise: far above any real database.
    static constexpr qint64 DefaultLoadLimit = qint64(1) << 30;

    // 0 or a negative DbStatus; `out` is only filled on success. A file, or
    // its slot table, that would make the load hold more than `limit` bytes
    // gives DbOutOfMemory.
    static int Read(ByteSource& in, bool mapgfx, Content& out, qint64 limit = DefaultLoadLimit);
    static int Read(const QByteArray& file, bool mapgfx, Content& out, qint64 limit = DefaultLoadLimit);
    // What Read gives, checked the same way, but with every slot empty: the
    // header and each section's name, size and slot count, for describing a
    // file. The slot tables are read and the element bytes skipped, so
    // describing a large file costs what reading it through costs, no more.
    static int ReadLayout(ByteSource& in, bool mapgfx, Content& out, qint64 limit = DefaultLoadLimit);
    // A section's size in words, or nothing when an offset of its table or its
    // size would not fit the 32-bit field (an element of 4 GiB or more, or
    // elements that together reach that far). `lengths` are the element
    // lengths in bytes, 0 for an empty slot.
    static std::optional<uint32_t> SectionWords(const QList<qint64>& lengths, bool mapgfx);
    // Whether every offset and size of the container fits its field.
    static bool Fits(const QList<DbSection>& sections, bool mapgfx);

    // Writes the container; `sizes` receives each section's written length in
    // bytes. Refuses (false, nothing written) a container that does not Fit.
    static bool Write(const DbHeader& header, const QList<DbSection>& sections, bool mapgfx, ByteSink& out,
                      QList<quint64>& sizes);
    // The container in memory; updates each section's size to what was written.
    static QByteArray Write(const DbHeader& header, QList<DbSection>& sections, bool mapgfx);
    // Gives `content` what writing it and reading it back would give, without
    // the container's bytes: the header's total, each section's size, names
    // of 8 bytes and, in the MAPGFX layout, elements padded with zeros to
    // whole words. False, with `content` unchanged, when it does not Fit.
    static bool AsWritten(Content& content, bool mapgfx);

    // True when the last path component (after the last '/' or '\') starts with
    // "MAPGFX" in any case.
    static bool IsMapgfxPath(const QString& path);
    static QString LastPathComponent(const QString& path);
};
