#pragma once
#include <QList>
#include <QString>
#include <functional>

class GraphicDB;

// Exports or imports a chosen set of entries of one raw data element, entry
// by entry. The caller decides what a failed entry means: the editor asks
// whether to go on, vxgtool reports it and goes on.
class RawDataJob {
  public:
    // Gets the failure message ("Error exporting file NAME" and the reason);
    // true goes on with the next entry, false stops the job.
    using FailureHandler = std::function<bool(const QString& message)>;
    // Before each entry: entries done so far and "Exporting: NAME".
    using ProgressHandler = std::function<void(int done, const QString& text)>;

    struct Result {
        bool noElement = false; // the element is empty or does not exist
        bool stopped = false;   // a failure handler said stop
        int failures = 0;
        int done = 0; // entries written or read
    };

    static Result Export(const GraphicDB& db, int section, int element, const QList<int>& entries,
                         const QString& folder, const FailureHandler& onFailure,
                         const ProgressHandler& onProgress = {});
    // Stores the element once at the end, unless stopped or nothing was read;
    // entries that failed keep their old bytes.
    static Result Import(GraphicDB& db, int section, int element, const QList<int>& entries,
                         const QString& folder, const FailureHandler& onFailure,
                         const ProgressHandler& onProgress = {});
};
