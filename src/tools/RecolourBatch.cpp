/*
 * Recolours a database in memory in stages. Textures are decoded and recoloured on a pool of
 * worker threads while the calling thread reports progress and may hand each finished texture to a
 * store. Text colour records and widget colour fields are then recoloured on the calling thread.
 * Run collects every changed element as a Change, and Apply writes them as one undo step;
 * cancelling during the texture stage discards all collected changes.
 */
#include "tools/RecolourBatch.h"

#include "catalog/FieldValue.h"
#include "catalog/SectionTypes.h"
#include "catalog/WidgetCheck.h"
#include "db/GraphicDB.h"
#include "text/TextColourRecord.h"
#include "tools/RecolourTexture.h"
#include "tools/RecolourTransform.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Recolours the RGB bytes at `offset` of `bytes` (alpha after them kept);
// false when nothing changed or there is no colour there.
bool RecolourBytes(QByteArray& bytes, int offset, const RecolourTransform& transform,
                   QList<RecolourBatch::ColourChange>* seen, const QString& name) {
    // Four bytes are needed: RGB followed by an alpha byte.
    if (offset < 0 || offset + 4 > bytes.size())
        return false;
    auto* p = reinterpret_cast<uchar*>(bytes.data()) + offset;
    if (p[3] == 0)
        return false; // alpha 0 stores no colour
    // The transform sees the colour as opaque; only the three colour bytes are written back, so
    // the stored alpha is unchanged.
    const QRgb before = qRgba(p[0], p[1], p[2], 255);
    const QRgb after = transform.Apply(before);
    if (after == before)
        return false;
    p[0] = uchar(qRed(after));
    p[1] = uchar(qGreen(after));
    p[2] = uchar(qBlue(after));
    if (seen)
        seen->append({name, before, after});
    return true;
}

// One texture's work, filled in by whichever worker claims its slot. The calling thread reads a
// slot only after that worker has pushed its index to ready under the mutex.
struct TextureJob {
    int index = 0;
    bool allowPhoto = false;
    RecolourTexture::Result result;
    bool stored = false; // taken by the caller's store as it came
};

} // namespace

RecolourBatch::Result RecolourBatch::Run(const DbStore& db, const RecolourSettings& settings,
                                         const RecolourScope& scope, const Progress& progress, int threads,
                                         const Store& store) {
    Result result;
    const RecolourTransform transform(settings);
    RunTextures(db, transform, scope, progress, threads, store, result);
    // Changes already taken by the store are not undone; only the collected ones are dropped.
    if (result.cancelled) {
        result.changes.clear();
        return result;
    }
    if (scope.colours) {
        const QList<Change> colours = TextColours(db, transform);
        result.textColours = int(colours.size());
        result.changes += colours;
    }
    if (scope.widgets) {
        const QList<Change> widgets = WidgetColours(db, transform, &result.widgetFields);
        result.widgetElements = int(widgets.size());
        result.changes += widgets;
    }
    return result;
}

void RecolourBatch::RunTextures(const DbStore& db, const RecolourTransform& transform,
                                const RecolourScope& scope, const Progress& progress, int threads,
                                const Store& store, Result& result) {
    const int section = db.FindSection(QByteArrayLiteral("TXUR"));
    const QList<int> indices = scope.TextureIndices(db);
    if (transform.settings().isIdentity()) {
        result.texturesUnchanged = int(indices.size());
        return; // nothing to decode: no pixel can change
    }
    std::vector<TextureJob> jobs(size_t(indices.size()));
    for (size_t i = 0; i < jobs.size(); ++i)
        jobs[i] = {indices[qsizetype(i)], scope.chosenByIndex(indices[qsizetype(i)]), {}, false};

    const int total = int(jobs.size());
    // Workers claim jobs by incrementing next, so no index is worked twice.
    std::atomic<int> next{0};
    std::atomic<bool> cancel{false};
    std::mutex mutex;
    std::condition_variable finished;
    std::vector<int> ready; // jobs done and not yet offered to the store
    int done = 0;
    const auto worker = [&] {
        for (int i = next++; i < total && !cancel; i = next++) {
            // Each worker copies only the texture it works on.
            const QByteArray element = db.GetElement(section, jobs[size_t(i)].index);
            jobs[size_t(i)].result =
                RecolourTexture::Recolour(element, transform, jobs[size_t(i)].allowPhoto);
            // The lock is taken only after the recolour, so workers decode in parallel and
            // serialise just on the hand-over.
            const std::lock_guard lock(mutex);
            ready.push_back(i);
            ++done;
            finished.notify_all();
        }
    };
    // The store runs here, between the waits, so a texture's new bytes live
    // only until it has taken them.
    const auto offer = [&](const std::vector<int>& batch) {
        for (int i : batch) {
            TextureJob& job = jobs[size_t(i)];
            // Only changed textures are offered; an offer the store refuses keeps its bytes for
            // the result.
            if (job.result.outcome == RecolourTexture::Outcome::Changed &&
                store({section, job.index, job.result.element})) {
                job.stored = true;
                // Dropping the bytes once stored keeps memory down to the textures not yet taken.
                job.result.element = QByteArray();
            }
        }
    };
    if (threads <= 0)
        threads = int(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    // No more threads than jobs; with no jobs none start, and the loop below ends on its first
    // pass after at most one progress call of (0, 0).
    for (int t = 0; t < std::min(threads, total); ++t)
        pool.emplace_back(worker);
    {
        // Progress is asked at the start too, so a cancel is never too late.
        std::unique_lock lock(mutex);
        for (;;) {
            // done is read and ready emptied under the lock, then the lock is released so the
            // store and progress callbacks run while workers go on. A job finished after the swap
            // is picked up on the next pass.
            const int count = done;
            std::vector<int> batch;
            batch.swap(ready);
            lock.unlock();
            if (store)
                offer(batch);
            const bool goOn = !progress || progress(count, total);
            lock.lock();
            if (!goOn) {
                cancel = true;
                break;
            }
            // Leaving needs both every job counted and nothing left to offer, since jobs can
            // finish between the swap and this check.
            if (done >= total && ready.empty())
                break;
            // The timed wait wakes at least every 50 ms, so progress keeps being asked even when
            // no job finishes.
            finished.wait_for(lock, std::chrono::milliseconds(50));
        }
    }
    for (std::thread& thread : pool)
        thread.join();
    if (cancel) {
        result.cancelled = true;
        return;
    }

    // Stored textures count as recoloured but add no Change; any outcome other than Changed,
    // Unchanged or Photo counts as failed.
    for (TextureJob& job : jobs) {
        switch (job.result.outcome) {
        case RecolourTexture::Outcome::Changed:
            if (!job.stored)
                result.changes.append({section, job.index, std::move(job.result.element)});
            ++result.textures;
            break;
        case RecolourTexture::Outcome::Unchanged:
            ++result.texturesUnchanged;
            break;
        case RecolourTexture::Outcome::Photo:
            result.photos.append(job.index);
            break;
        default:
            result.failed.append(job.index);
            break;
        }
    }
}

namespace {

// Section code and element number as four upper-case hex digits: ElementName("TXCO", 26) gives
// "TXCO_001A".
QString ElementName(const QByteArray& sectionName, int element) {
    return QStringLiteral("%1_%2")
        .arg(QString::fromLatin1(sectionName.left(4)))
        .arg(element, 4, 16, QLatin1Char('0'))
        .toUpper();
}

} // namespace

QList<RecolourBatch::Change> RecolourBatch::TextColours(const DbStore& db, const RecolourTransform& transform,
                                                        QList<ColourChange>* seen) {
    QList<Change> changes;
    const int section = db.FindSection(QByteArrayLiteral("TXCO"));
    // A database with no TXCO section yields no changes; records shorter than MinimumSize are
    // skipped before the colour offset is read.
    for (int element = 0; section >= 0 && element < db.GetElementCount(section); ++element) {
        QByteArray bytes = db.GetElement(section, element);
        if (bytes.size() >= TextColourRecord::MinimumSize &&
            RecolourBytes(bytes, TextColourRecord::ColourOffset, transform, seen,
                          ElementName("TXCO", element)))
            changes.append({section, element, bytes});
    }
    return changes;
}

QList<RecolourBatch::Change> RecolourBatch::WidgetColours(const DbStore& db,
                                                          const RecolourTransform& transform, int* fields,
                                                          QList<ColourChange>* seen) {
    QList<Change> changes;
    int changedFields = 0;
    for (int section = 0; section < db.GetSectionCount(); ++section) {
        const QByteArray name = db.GetSectionName(section);
        const ViewParameter* type = SectionTypes::Find(name.left(4));
        if (!type)
            continue;
        QList<const FieldDesc*> colourFields;
        // Only four-byte colour fields are recoloured; a section whose layout has none is passed
        // over without reading its elements.
        for (const FieldDesc& field : type->Layout(name))
            if (field.valueKind() == KindColour && field.size == 4)
                colourFields.append(&field);
        for (int element = 0; !colourFields.isEmpty() && element < db.GetElementCount(section); ++element) {
            QByteArray bytes = db.GetElement(section, element);
            int changed = 0;
            for (const FieldDesc* field : colourFields)
                if (FieldValue::Fits(*field, bytes.size()) &&
                    RecolourBytes(bytes, field->offset, transform, seen,
                                  ElementName(name, element) + u' ' + QLatin1String(field->name)))
                    ++changed;
            // One Change per record carries all its altered fields, and the count adds up fields,
            // not records.
            if (changed > 0) {
                changes.append({section, element, bytes});
                changedFields += changed;
            }
        }
    }
    if (fields)
        *fields = changedFields;
    return changes;
}

bool RecolourBatch::Apply(GraphicDB& db, const Result& result, const QString& action) {
    if (result.changes.isEmpty())
        return true;
    bool ok = true;
    db.history()->beginMacro(action);
    for (const Change& change : result.changes)
        ok = db.SetElement(change.section, change.element, change.bytes) == DbOk && ok;
    db.history()->endMacro();
    return ok;
}

// "TXUR" plus four upper-case hex digits, with no underscore: 10 gives "TXUR000A".
QString RecolourBatch::TextureNames(const QList<int>& textures) {
    QStringList names;
    for (int t : textures)
        names.append(QStringLiteral("TXUR%1").arg(t, 4, 16, QLatin1Char('0')).toUpper());
    return names.join(QStringLiteral(", "));
}

QStringList RecolourBatch::Summary(const Result& result) {
    QStringList lines;
    lines << QStringLiteral("textures: %1 recoloured, %2 unchanged")
                 .arg(result.textures)
                 .arg(result.texturesUnchanged);
    if (!result.photos.isEmpty())
        lines << QStringLiteral("photographs left out (name them by index to include them): %1")
                     .arg(TextureNames(result.photos));
    if (!result.failed.isEmpty())
        lines << QStringLiteral("textures that could not be read or encoded: %1")
                     .arg(TextureNames(result.failed));
    lines << QStringLiteral("text colours: %1 changed").arg(result.textColours);
    lines << QStringLiteral("widget colours: %1 fields changed in %2 records")
                 .arg(result.widgetFields)
                 .arg(result.widgetElements);
    return lines;
}
