#pragma once
#include <QString>
#include <QStringList>

// The last texts entered in a search field, most recent first. A text that is
// already listed keeps its place, so the order shows first use, not last use.
class SearchHistory {
  public:
    static constexpr int Size = 20;

    SearchHistory();

    // False when the text was already listed (nothing changes).
    bool Add(const QString& text);
    // Always Size entries, empty ones included.
    const QStringList& Entries() const { return m_entries; }

    // The two histories of the search dialog, shared by every instance and
    // kept for the whole run.
    static SearchHistory& Searches();
    static SearchHistory& Replacements();

  private:
    QStringList m_entries;
};
