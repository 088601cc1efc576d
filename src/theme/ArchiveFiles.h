#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include "theme/SlotFileReader.h"
#include <functional>
#include <optional>

// A raw data archive (RAWD element) as a folder of its entries, each file
// named as the entry names it, and a JSON file that says where each entry's
// bytes go and holds every other byte of the element (the table included).
// Entries keep their size: a file of another size is refused.
class ArchiveFiles {
  public:
    struct Unpacked {
        QByteArray json;
        QList<std::pair<QString, QByteArray>> files; // relative to the section's folder
    };
    // `folder` is the archive's folder relative to the section's ("0003").
    // Nothing when the archive has no such form: an entry outside the
    // element, entries that overlap, or names that would leave the folder
    // or name one file twice.
    static std::optional<Unpacked> ToFiles(const QByteArray& element, const QString& folder);

    // An entry's file is read only up to the size the table gives it.
    static std::optional<QByteArray> FromFiles(const QJsonObject& json, const QString& path,
                                               const QByteArray& text, const SlotFileReader& read,
                                               QString& error);
};
