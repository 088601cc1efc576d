/*
 * Keeps Size recent texts, padded with empty strings; a new text goes first and the oldest one
 * drops off.
 */
#include "text/SearchHistory.h"

SearchHistory::SearchHistory() {
    for (int i = 0; i < Size; ++i)
        m_entries.append(QString());
}

bool SearchHistory::Add(const QString& text) {
    // Until the list fills, an empty text counts as already listed.
    if (m_entries.contains(text))
        return false;
    m_entries.prepend(text);
    m_entries.removeLast();
    return true;
}

SearchHistory& SearchHistory::Searches() {
    static SearchHistory history;
    return history;
}

SearchHistory& SearchHistory::Replacements() {
    static SearchHistory history;
    return history;
}
