#include "sample/SamplePlaceholder.h"
#include "sample/SampleSections.h"

QList<QByteArray> SampleWidgets(const QByteArray& code, const QByteArray& version, const SampleContext& ctx) {
    Q_UNUSED(version);
    return SamplePlaceholder::Elements(code, ctx.large ? 40 : 12, 80);
}
