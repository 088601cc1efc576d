#pragma once
#include <QByteArray>

class SectionView;

// The view that shows a selected section node (element < 0) or element node.
SectionView* SectionViewFor(const QByteArray& sectionName, int element);
