#pragma once
#include <QByteArray>
#include <QImage>
#include <functional>

// Block textures stored again keep blocks of the element they replace: the
// block encoders cannot give back the bytes of blocks they did not write
// themselves from the same colours (colour under transparent pixels is not
// in any picture, and a decoded block is not the picture it was encoded
// from), so every block that must not change is copied over instead.
class KeptBlocks {
  public:
    // Copies into `fresh` each block of `old` for which keep(blockX, blockY)
    // holds. Nothing is copied when the two elements are not block textures
    // of one type, size and layout, or when `old` is shorter than its header says.
    static void Keep(const QByteArray& old, QByteArray& fresh, const std::function<bool(int, int)>& keep);

    // Keeps the blocks whose every pixel `picture` shows exactly as `old`
    // decodes it: a picture exported and imported unchanged, or edited in
    // places, leaves the blocks it did not change as they were stored.
    // `picture` is straight ARGB32 (compared with the stored colour) or
    // premultiplied (compared with what the texture shows).
    static void KeepUnchanged(const QByteArray& old, QByteArray& fresh, const QImage& picture);
};
