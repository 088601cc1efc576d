#pragma once
#include <QByteArray>

class SectionView;

// The view that shows a selected section node (element < 0) or element node:
// looked up by the type code at the start of the section name; a name that
// matches no code is shown through the fallback type "_UNKNOWN".
SectionView* SectionViewFor(const QByteArray& sectionName, int element);
