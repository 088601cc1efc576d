#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

// Reads a file a slot's JSON names, relative to the section's folder: at
// most `limit` bytes, a larger file refused before it is read. Nothing,
// with `error` set, when it cannot be had.
using SlotFileReader =
    std::function<std::optional<QByteArray>(const QString& relative, qint64 limit, QString& error)>;
