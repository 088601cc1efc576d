#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

// An IMAG element as JSON: flags, slide-show time, display size, stretch
// modes and its rectangles (texture index, left, top, right, bottom, and the
// two bytes the editor keeps as read). Only records laid out as the editor
// lays them out have this form; any other comes back exactly only as bytes.
class ImageJson {
  public:
    static std::optional<QByteArray> ToJson(const QByteArray& element);
    static std::optional<QByteArray> FromJson(const QJsonObject& json, const QString& path,
                                              const QByteArray& text, QString& error);
};
