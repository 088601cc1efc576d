/*
 * Answers layout questions for one registered section type. The section name's version selects a
 * listed table, and the first table is the fallback.
 */
#include "catalog/ViewParameter.h"

ViewParameter::ViewParameter(const SectionTypeEntry& entry)
    : m_code(entry.code), m_description(QString::fromLatin1(entry.description)), m_hexDump(entry.hexDump),
      m_versions(entry.versions) {}

QByteArray ViewParameter::VersionOf(const QByteArray& sectionName) {
    // "TEXT12\0\0" gives "12". A name of four characters or fewer gives an empty version.
    QByteArray version = sectionName.mid(4, 4);
    const qsizetype zero = version.indexOf('\0');
    return zero < 0 ? version : version.left(zero);
}

const FieldTable* ViewParameter::ListedLayout(const QByteArray& sectionName) const {
    const QByteArray version = VersionOf(sectionName);
    for (const VersionTable& table : m_versions)
        if (table.version && version == table.version)
            return &table.fields;
    return nullptr;
}

FieldTable ViewParameter::Layout(const QByteArray& sectionName) const {
    const FieldTable* listed = ListedLayout(sectionName);
    return listed ? *listed : DefaultLayout();
}

const FieldDesc* ViewParameter::FindField(FieldTable layout, const QString& name) {
    // Rows are searched in layout order, so if a name appears twice the first row wins.
    for (const FieldDesc& field : layout)
        if (name == QLatin1String(field.name))
            return &field;
    return nullptr;
}
