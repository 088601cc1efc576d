/*
 * Runs a RawDataTransfer call over a list of entries of one RAWD element. Each job first copies
 * the element into a RawDataRecord, returning early with noElement for an empty slot. runEntries
 * then counts done entries and failures and asks the failure handler whether to go on. Export
 * writes files from the unchanged record; Import patches the record in memory and stores the whole
 * element back with one SetElement at the end.
 */
#include "text/RawDataJob.h"
#include "db/FileBatch.h"
#include "db/FileError.h"
#include "db/GraphicDB.h"
#include "text/RawDataRecord.h"
#include "text/RawDataTransfer.h"

#include <optional>

namespace {
QString entryName(const RawDataRecord& record, int entry) {
    const RawDataEntry* info = record.Entry(entry);
    // An index the record does not list is named by its number, so progress and failure messages
    // still say which entry it was.
    return info ? info->name : QString::number(entry);
}

// The element's record; nothing, with the result saying so, for an empty slot.
std::optional<RawDataRecord> recordOf(const GraphicDB& db, int section, int element,
                                      RawDataJob::Result& result) {
    const QByteArray bytes = db.GetElement(section, element);
    result.noElement = bytes.isEmpty();
    if (result.noElement)
        return std::nullopt;
    return RawDataRecord(bytes);
}

// Runs `transfer` on each entry in turn, reporting progress and failures.
template <typename Record, typename Transfer, typename Failure>
void runEntries(Record& record, const QList<int>& entries, const QString& verb, Transfer transfer,
                Failure failureText, const RawDataJob::FailureHandler& onFailure,
                const RawDataJob::ProgressHandler& onProgress, RawDataJob::Result& result) {
    // Once stopped is set, the remaining entries are neither tried nor counted.
    for (int i = 0; i < entries.size() && !result.stopped; ++i) {
        const QString name = entryName(record, entries[i]);
        if (onProgress)
            onProgress(i, verb + name);
        QString error;
        bool repeats = false;
        // Only the export lambda passes repeats on; the import lambda ignores it, so an import
        // failure always goes to the handler's choice.
        if (transfer(record, entries[i], error, repeats)) {
            ++result.done;
            continue;
        }
        ++result.failures;
        if (repeats) {
            // No space or no permission: every further entry would fail alike.
            onFailure(failureText(name, error) + u'\n' + FileError::StopNote());
            result.stopped = true;
        } else {
            result.stopped = !onFailure(failureText(name, error));
        }
    }
}
} // namespace

RawDataJob::Result RawDataJob::Export(const GraphicDB& db, int section, int element,
                                      const QList<int>& entries, const QString& folder,
                                      const FailureHandler& onFailure, const ProgressHandler& onProgress) {
    Result result;
    const auto record = recordOf(db, section, element, result);
    if (!record)
        return result;
    FileBatch durable; // every entry file atomic, all flushed to disk once
    runEntries(
        *record, entries, QStringLiteral("Exporting: "),
        [&folder](const RawDataRecord& r, int k, QString& error, bool& repeats) {
            return RawDataTransfer::Export(r, k, folder, error, &repeats);
        },
        RawDataTransfer::ExportFailure, onFailure, onProgress, result);
    return result;
}

RawDataJob::Result RawDataJob::Import(GraphicDB& db, int section, int element, const QList<int>& entries,
                                      const QString& folder, const FailureHandler& onFailure,
                                      const ProgressHandler& onProgress) {
    Result result;
    auto record = recordOf(db, section, element, result);
    if (!record)
        return result;
    runEntries(
        *record, entries, QStringLiteral("Importing: "),
        [&folder](RawDataRecord& r, int k, QString& error, bool&) {
            return RawDataTransfer::Import(r, k, folder, error);
        },
        RawDataTransfer::ImportFailure, onFailure, onProgress, result);
    // A stopped import stores nothing, not even entries already read. For example, with three
    // entries where two are read and the handler says stop on the third, the element stays as it
    // was; if the handler says go on, the element is stored with the two new entries.
    if (!result.stopped && result.done > 0)
        db.SetElement(section, element, record->Bytes());
    return result;
}
