#include "sample/SamplePlaceholder.h"
#include "sample/SampleSections.h"

QList<QByteArray> SampleTextures(const SampleContext& ctx) {
    return SamplePlaceholder::Elements("TXUR", ctx.textureCount, ctx.large ? 8192 : 1024);
}
