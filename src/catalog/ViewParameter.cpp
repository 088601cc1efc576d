#include "catalog/ViewParameter.h"
#include "catalog/FieldTables.h"

ViewParameter::ViewParameter(const char* code, QString description, bool hexDump)
    : m_code(code), m_description(std::move(description)), m_hexDump(hexDump), m_versions(FieldTables::Versions(code)) {
    if (!m_versions.empty())
        m_fields = m_versions.front().fields;
}

QByteArray ViewParameter::VersionOf(const QByteArray& sectionName) {
    QByteArray version = sectionName.mid(4, 4);
    const qsizetype zero = version.indexOf('\0');
    return zero < 0 ? version : version.left(zero);
}

bool ViewParameter::ApplyVersion(const QByteArray& sectionName) {
    const QByteArray version = VersionOf(sectionName);
    for (const VersionTable& table : m_versions) {
        if (table.version && version == table.version) {
            m_fields = table.fields;
            return true;
        }
    }
    return false;
}

const FieldDesc* ViewParameter::FindField(const QString& name) const {
    for (const FieldDesc& field : m_fields)
        if (name == QLatin1String(field.name))
            return &field;
    return nullptr;
}
