/*
 * Records problems for the integrity check, taking each section's name when the problem is added.
 * It reads the database only through GraphicDB's section and element queries.
 */
#include "db/CheckReport.h"
#include "db/GraphicDB.h"

void CheckReport::Add(int section, int element, const QString& what) {
    m_problems.append({section, m_db.GetSectionName(section), element, what});
}

void CheckReport::AddForFile(const QString& what) {
    m_problems.append({-1, {}, -1, what});
}

QList<int> CheckReport::SectionsOf(const QByteArray& code) const {
    QList<int> sections;
    for (int i = 0; i < m_db.GetSectionCount(); ++i)
        if (m_db.GetSectionName(i).left(4) == code)
            sections.append(i);
    return sections;
}

void CheckReport::ForEachElement(const QByteArray& code, const ElementVisitor& visit) const {
    for (int section : SectionsOf(code))
        for (int i = 0; i < m_db.GetElementCount(section); ++i)
            if (m_db.HasElement(section, i))
                visit(section, i, m_db.GetElement(section, i));
}

bool CheckReport::HasElementOf(const QByteArray& code, qint64 element) const {
    const int section = m_db.FindSection(code);
    // The element is range-checked before the int cast, so a value too wide for int is never
    // truncated.
    return section >= 0 && element >= 0 && element < m_db.GetElementCount(section) &&
           m_db.HasElement(section, int(element));
}

QString CheckReport::LineOf(const Problem& problem) {
    const QString section =
        problem.section < 0 ? QStringLiteral("file") : QString::fromLatin1(problem.sectionName);
    const QString element =
        problem.element < 0 ? QStringLiteral("-") : QString::asprintf("%04X", problem.element);
    return section + u' ' + element + QStringLiteral(": ") + problem.what;
}
