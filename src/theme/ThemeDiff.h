#pragma once
#include <QImage>
#include <QJsonValue>
#include <QList>
#include <QString>

class DbStore;

// What differs between two databases, element by element: the header, then
// per section the slots added, removed and changed, each change told field
// by field in the words of the element's kind.
struct ThemeDiff {
    struct Field {
        QString name;
        QString before; // as the text output and the report show it
        QString after;
        // The values as data where they are data: a text as its string, a
        // number as a number, a colour as "#RRGGBBAA", null for "none";
        // undefined where only the shown form says it (a size "8x8").
        QJsonValue oldValue = QJsonValue(QJsonValue::Undefined);
        QJsonValue newValue = QJsonValue(QJsonValue::Undefined);
    };
    struct Change {
        int index = 0;
        QList<Field> fields;
        // Textures of one size: how many pixels differ and by how much at most
        // (largest difference of one channel); -1 when not compared.
        qint64 pixels = -1;
        int maxDifference = 0;
    };
    struct Section {
        QString name;    // escaped name, ".2" for the second of that name
        int before = -1; // section index in the first database, -1 when absent
        int after = -1;  // in the second
        int countBefore = 0;
        int countAfter = 0;
        QList<int> added;
        QList<int> removed;
        QList<Change> changed;
        bool same() const {
            return added.isEmpty() && removed.isEmpty() && changed.isEmpty() && before >= 0 && after >= 0 &&
                   countBefore == countAfter;
        }
    };

    QList<Field> header;
    QList<Section> sections; // only those that differ

    bool same() const { return header.isEmpty() && sections.isEmpty(); }

    static ThemeDiff Compare(const DbStore& a, const DbStore& b);

    // Whether a section's elements are textures (pictures to show).
    static bool IsTextureSection(const QString& name);
    // The picture of an element of a texture section; null when it has none.
    static QImage Picture(const DbStore& db, int section, int index);
    // Red where two pictures of one size differ (brighter for larger
    // differences), a faded copy of the first elsewhere.
    static QImage DifferencePicture(const QImage& before, const QImage& after);

    QString Text() const;
    QByteArray Json() const;
};
