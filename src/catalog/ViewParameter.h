#pragma once
#include "catalog/FieldTables.h"

#include <QByteArray>
#include <QString>

// A registered section type with record layouts: its code, description,
// dump flag and one layout per version. Asking for a section's layout
// changes nothing, so every caller gets the same answer for the same name.
class ViewParameter {
  public:
    explicit ViewParameter(const SectionTypeEntry& entry);
    ViewParameter(const ViewParameter&) = delete;
    ViewParameter& operator=(const ViewParameter&) = delete;

    const QByteArray& code() const { return m_code; }
    const QString& description() const { return m_description; }
    bool hexDump() const { return m_hexDump; }
    std::span<const VersionTable> versions() const { return m_versions; }

    // The layout listed for the section's version, or null when the type does
    // not list that version.
    const FieldTable* ListedLayout(const QByteArray& sectionName) const;
    // The layout of the section's version, the default one for a version the
    // type does not list.
    FieldTable Layout(const QByteArray& sectionName) const;
    FieldTable DefaultLayout() const { return m_versions.empty() ? FieldTable{} : m_versions.front().fields; }

    // The first row of `layout` with this name; null when none has it.
    static const FieldDesc* FindField(FieldTable layout, const QString& name);

    // The version text of a section name: from its fifth character, at most
    // four characters, ending at a zero byte.
    static QByteArray VersionOf(const QByteArray& sectionName);

  private:
    QByteArray m_code;
    QString m_description;
    bool m_hexDump;
    std::span<const VersionTable> m_versions;
};
