#pragma once
#include "catalog/FieldDesc.h"

#include <QByteArray>
#include <QString>

// A registered section type: its code, description, dump flag and record
// layouts. The layout in use is switched by the version of the section being
// shown and then stays, so a section whose version the type does not list is
// shown with the layout used last (the default until another was chosen).
class ViewParameter {
public:
    ViewParameter(const char* code, QString description, bool hexDump);
    ViewParameter(const ViewParameter&) = delete;
    ViewParameter& operator=(const ViewParameter&) = delete;

    const QByteArray& code() const { return m_code; }
    const QString& description() const { return m_description; }
    bool hexDump() const { return m_hexDump; }
    std::span<const VersionTable> versions() const { return m_versions; }
    FieldTable fields() const { return m_fields; }

    // Makes the layout of the section's version current when the type lists
    // that version; returns whether it did.
    bool ApplyVersion(const QByteArray& sectionName);

    // The first row of the current layout with this name; null when none has it.
    const FieldDesc* FindField(const QString& name) const;

    // The version text of a section name: from its fifth character, at most
    // four characters, ending at a zero byte.
    static QByteArray VersionOf(const QByteArray& sectionName);

    // Index of the last field row (element mode) or the number of listed
    // elements (section mode); rows after it are dump rows. -1 until shown.
    int lastRow = -1;

private:
    QByteArray m_code;
    QString m_description;
    bool m_hexDump;
    std::span<const VersionTable> m_versions;
    FieldTable m_fields;
};
