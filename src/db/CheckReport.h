#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

class GraphicDB;

// What the integrity check found: one problem per thing a head unit would
// trip over, each tied to its section and element so a user can go there.
// Every layer adds the problems of its own records; the walk over sections
// and elements is shared here.
class CheckReport {
  public:
    struct Problem {
        int section = -1;       // section index; -1 for the file as a whole
        QByteArray sectionName; // as the tree shows it; empty for the file
        int element = -1;       // -1 for a whole section or the file
        QString what;
        bool operator==(const Problem&) const = default;
    };
    using ElementVisitor = std::function<void(int section, int element, const QByteArray& bytes)>;

    explicit CheckReport(const GraphicDB& db) : m_db(db) {}

    const GraphicDB& database() const { return m_db; }
    const QList<Problem>& problems() const { return m_problems; }

    void Add(int section, int element, const QString& what);
    void AddForFile(const QString& what);
    // Every section whose name starts with the 4-character `code`.
    QList<int> SectionsOf(const QByteArray& code) const;
    // Calls `visit` for every non-empty element of every section of `code`.
    void ForEachElement(const QByteArray& code, const ElementVisitor& visit) const;
    // Whether `element` names a non-empty slot of the first section of `code`.
    bool HasElementOf(const QByteArray& code, qint64 element) const;

    // "SECTION ELEMENT: what", the element as four hexadecimal digits or "-".
    static QString LineOf(const Problem& problem);

  private:
    const GraphicDB& m_db;
    QList<Problem> m_problems;
};
