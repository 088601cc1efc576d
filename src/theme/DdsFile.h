#pragma once
#include <QByteArray>
#include <optional>

// The standard DDS container around S3TC block data: "DDS ", a 124-byte
// header (little-endian) and the blocks of the top level exactly as they
// follow. Only what block textures need is written; reading checks every
// size against the file before it takes any bytes.
class DdsFile {
  public:
    struct Content {
        QByteArray fourCC; // "DXT1", "DXT2", "DXT3", "DXT4" or "DXT5"
        int width = 0;
        int height = 0;
        QByteArray blocks; // the top level's blocks, rows of 4x4 blocks
    };

    static constexpr int HeaderSize = 128; // magic included

    // Bytes of one 4x4 block for a fourCC; 0 for one we do not read.
    static int BlockBytes(const QByteArray& fourCC);
    // Blocks bytes a width x height picture takes (sides rounded up to 4).
    static qint64 DataBytes(const QByteArray& fourCC, int width, int height);

    // Nothing when the blocks do not have DataBytes() for that size.
    static std::optional<QByteArray> Write(const Content& content);
    // Nothing (with `error` set) for anything but a DDS of one of the block
    // fourCCs above whose data holds at least its top level.
    static std::optional<Content> Read(const QByteArray& file, QString& error);
};
