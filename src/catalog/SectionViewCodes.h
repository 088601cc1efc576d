#pragma once
#include <QByteArray>
#include <QList>

// The type codes that have a view, in lookup order: every registered widget
// type plus the six codes with views of their own.
class SectionViewCodes {
public:
    static const QList<QByteArray>& All();
};

// Index in SectionViewCodes::All() of the first code that starts the section
// name, or -1 when none does.
int FindSectionView(const QByteArray& sectionName);
