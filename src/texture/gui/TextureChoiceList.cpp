#include "texture/gui/TextureChoiceList.h"

#include <QApplication>

void TextureChoiceList::keyboardSearch(const QString& search) {
    const QAbstractItemModel* list = model();
    if (!list || search.isEmpty() || list->rowCount() == 0)
        return;
    // Keys typed within the usual interval make one word, as in every list.
    const bool fresh = !m_sinceKey.isValid() || m_sinceKey.elapsed() > QApplication::keyboardInputInterval();
    m_sinceKey.start();
    m_typed = fresh ? search : m_typed + search;
    const int current = qMax(currentIndex().row(), 0);
    // A new word looks past the current line, so typing it again goes on to
    // the next match; a word being typed may still match where it stands.
    const int start = fresh ? (current + 1) % list->rowCount() : current;
    int row = Find(start, Qt::MatchStartsWith);
    if (row < 0)
        row = Find(start, Qt::MatchContains);
    if (row >= 0)
        setCurrentIndex(list->index(row, modelColumn()));
}

int TextureChoiceList::Find(int start, Qt::MatchFlags how) const {
    const QAbstractItemModel* list = model();
    const QModelIndexList found =
        list->match(list->index(start, modelColumn()), Qt::DisplayRole, m_typed, 1, how | Qt::MatchWrap);
    return found.isEmpty() ? -1 : found.first().row();
}
