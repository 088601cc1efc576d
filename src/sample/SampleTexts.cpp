#include "sample/SamplePlaceholder.h"
#include "sample/SampleSections.h"

QList<QByteArray> SampleTexts(const SampleContext& ctx) { return SamplePlaceholder::Elements("TEXT", ctx.textCount, 24); }

QList<QByteArray> SampleTextColours(const SampleContext&) { return SamplePlaceholder::Elements("TXCO", 32, 8); }

QList<QByteArray> SampleRawData(const SampleContext&) { return SamplePlaceholder::Elements("RAWD", 3, 256); }
