#include "text/RawDataJob.h"
#include "db/GraphicDB.h"
#include "text/RawDataRecord.h"
#include "text/RawDataTransfer.h"

namespace {
QString entryName(const RawDataRecord& record, int entry) {
    const RawDataEntry* info = record.Entry(entry);
    return info ? info->name : QString::number(entry);
}
}  // namespace

RawDataJob::Result RawDataJob::Export(const GraphicDB& db, int section, int element, const QList<int>& entries,
                                      const QString& folder, const FailureHandler& onFailure,
                                      const ProgressHandler& onProgress) {
    Result result;
    const QByteArray bytes = db.GetElement(section, element);
    if (bytes.isEmpty()) {
        result.noElement = true;
        return result;
    }
    const RawDataRecord record(bytes);
    for (int i = 0; i < entries.size() && !result.stopped; ++i) {
        const QString name = entryName(record, entries[i]);
        if (onProgress)
            onProgress(i, QStringLiteral("Exporting: ") + name);
        QString error;
        if (RawDataTransfer::Export(record, entries[i], folder, error)) {
            ++result.done;
            continue;
        }
        ++result.failures;
        result.stopped = !onFailure(RawDataTransfer::ExportFailure(name, error));
    }
    return result;
}

RawDataJob::Result RawDataJob::Import(GraphicDB& db, int section, int element, const QList<int>& entries,
                                      const QString& folder, const FailureHandler& onFailure,
                                      const ProgressHandler& onProgress) {
    Result result;
    const QByteArray bytes = db.GetElement(section, element);
    if (bytes.isEmpty()) {
        result.noElement = true;
        return result;
    }
    RawDataRecord record(bytes);
    for (int i = 0; i < entries.size() && !result.stopped; ++i) {
        const QString name = entryName(record, entries[i]);
        if (onProgress)
            onProgress(i, QStringLiteral("Importing: ") + name);
        QString error;
        if (RawDataTransfer::Import(record, entries[i], folder, error)) {
            ++result.done;
            continue;
        }
        ++result.failures;
        result.stopped = !onFailure(RawDataTransfer::ImportFailure(name, error));
    }
    if (!result.stopped && result.done > 0)
        db.SetElement(section, element, record.Bytes());
    return result;
}
