#pragma once
#include <QList>
#include <QString>

// How the texture list shows a texture: cell texts and the height of its row.
// The CLI and the list share these so both describe a texture the same way.
class TextureListFormat {
  public:
    static constexpr int PictureMargin = 2; // inner margin of the "Picture" cell
    static constexpr int MinRowHeight = 20;
    static constexpr int UsedLineHeight = 15; // one "-IMAGxxxx" line of the "Used" cell
    static constexpr int DefaultLineHeight = 40;

    // "%04X" of the element index.
    static QString IndexText(int element);
    // "%3dx%3d" of width and height.
    static QString DimensionText(int width, int height);
    // One "-IMAG%04X" line per image, or "not used".
    static QString UsedText(const QList<int>& images);

    // The row shows the picture shrunk to the column's inner width (never
    // enlarged) and one line per image that uses it; at least MinRowHeight.
    static int RowHeight(int width, int height, int usedLines, int pictureColumnWidth,
                         int margin = PictureMargin);
};
