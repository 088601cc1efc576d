#include "sample/SamplePlaceholder.h"
#include "sample/SampleSections.h"

QList<QByteArray> SampleBaseFonts(const SampleContext&) { return SamplePlaceholder::Elements("BFNT", 4, 2048); }

QList<QByteArray> SampleFonts(const QByteArray&, const SampleContext&) { return SamplePlaceholder::Elements("FONT", 2, 600); }
