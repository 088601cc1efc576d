#pragma once
#include <QByteArray>
#include <QString>

// Looks over a picture file's structure before any decoder sees it. A PNG
// chunk or a JPEG segment that claims more bytes than the file holds would
// make a decoder allocate what it claims (gigabytes for a file of a few
// bytes), and a header that claims a picture above the side limit would be
// allocated as well: both are refused here, from the bytes alone.
class PictureScan {
  public:
    // True when nothing claims more than the file holds and any size found
    // in a PNG or JPEG header fits PictureLimit; `why` says what is wrong.
    // Other formats pass (their size is checked from the decoder's header).
    static bool Check(const QByteArray& file, QString* why = nullptr);

  private:
    static bool checkPng(const QByteArray& file, QString* why);
    static bool checkJpeg(const QByteArray& file, QString* why);
};
