/*
 * Unpacks a database into a theme folder that ThemePack can pack again. MakePlans gives each
 * section a kind, a field table and a folder name of its own, and Unpack lists one job for every
 * element that is present. WriteAll converts the jobs a chunk at a time through Convert and writes
 * each result's files, then the texts and colours list files, and theme.json last. Convert gives
 * each element an editable form by its section's kind, or keeps it as a .bin with the reason why.
 * The results outlive the writing so that Unpack can turn their reasons into notes, and on failure
 * the folder is removed and, if it existed before, made again empty.
 */
#include "theme/ThemeUnpack.h"
#include "theme/ArchiveFiles.h"
#include "theme/FontFiles.h"
#include "theme/ImageJson.h"
#include "theme/RecordJson.h"
#include "theme/SlotListJson.h"
#include "theme/TextureFiles.h"
#include "theme/ThemeKind.h"
#include "theme/ThemeManifest.h"
#include "theme/ThemeNames.h"
#include "theme/ThemeWorkers.h"
#include "db/AtomicFile.h"
#include "db/DbStore.h"
#include "db/FileBatch.h"
#include "texture/TxurHeader.h"

#include <QDir>
#include <QSet>

namespace {

// One per database section, in section order: the kind and table decide how Convert treats its
// elements, and the folder is unique among all plans.
struct Plan {
    QByteArray name;
    ThemeKind kind;
    FieldTable table;
    QString folder;
    int count = 0;
};

// Unpack fills plan and section with the same index; slot is the element's index inside that
// section.
struct WriteJob {
    int plan;
    int section;
    int slot;
};

// A list entry has null bytes and a file name that is the list file rather than a .bin; WriteAll
// tells the two apart that way.
struct Result {
    QString file;      // in the section's folder; a list file for texts and colours
    QByteArray bytes;  // the file's bytes (not for list entries)
    QString listValue; // the entry of texts.json / colours.json
    QByteArray textureHeader;
    QString why;                                     // set when the element is kept as bytes
    QList<std::pair<QString, QByteArray>> more = {}; // further files, relative to the section's folder
};

QString ListFile(ThemeKind kind) {
    return QLatin1String(kind == ThemeKind::Texts ? ThemeNames::TextsFile : ThemeNames::ColoursFile);
}

// The file is named by the slot in hex, e.g. slot 10 gives "000A.bin". Sections of kind Bytes pass
// an empty reason and are counted per section instead of noted one by one.
Result AsBytes(int slot, const QByteArray& element, const QString& why) {
    return {ThemeNames::Slot(slot) + QStringLiteral(".bin"), element, {}, {}, why};
}

// Callers pass only a json that holds a value.
Result AsJson(int slot, const std::optional<QByteArray>& json) {
    return {ThemeNames::Slot(slot) + QStringLiteral(".json"), *json, {}, {}, {}};
}

// Each kind tries its converter and falls back to the raw bytes with a reason when the element
// would not come back exactly.
Result Convert(const Plan& plan, int slot, const QByteArray& element) {
    switch (plan.kind) {
    case ThemeKind::Texture:
        // The element's first TxurHeader::Size bytes go into the manifest as the slot's texture
        // header, next to the picture file.
        if (const std::optional<TextureFiles::File> file = TextureFiles::ToFile(element))
            return {ThemeNames::Slot(slot) + u'.' + file->extension,
                    file->bytes,
                    {},
                    element.left(TxurHeader::Size),
                    {}};
        return AsBytes(slot, element, QStringLiteral("a damaged texture or one of an unknown type"));
    case ThemeKind::Image:
        if (const std::optional<QByteArray> json = ImageJson::ToJson(element))
            return AsJson(slot, json);
        return AsBytes(slot, element,
                       QStringLiteral("an image record not laid out as the editor lays it out"));
    case ThemeKind::Record:
        if (const std::optional<QByteArray> json = RecordJson::ToJson(plan.table, element))
            return AsJson(slot, json);
        return AsBytes(slot, element, QStringLiteral("a record its fields would not give back exactly"));
    // A text or colour gives no file of its own: the result names the shared list file and carries
    // the entry in listValue.
    case ThemeKind::Texts:
        if (const std::optional<QString> text = SlotListJson::TextOf(element))
            return {ListFile(plan.kind), {}, *text, {}, {}};
        return AsBytes(slot, element, QStringLiteral("a text record its text would not give back exactly"));
    case ThemeKind::Colours:
        if (const std::optional<QString> colour = SlotListJson::ColourOf(element))
            return {ListFile(plan.kind), {}, *colour, {}, {}};
        return AsBytes(slot, element, QStringLiteral("a colour record of an unusual layout"));
    case ThemeKind::Archive:
        if (std::optional<ArchiveFiles::Unpacked> archive =
                ArchiveFiles::ToFiles(element, ThemeNames::Slot(slot))) {
            Result r = AsJson(slot, archive->json);
            r.more = std::move(archive->files);
            return r;
        }
        return AsBytes(
            slot, element,
            QStringLiteral("an archive whose entries overlap, lie outside it or have unusable names"));
    // The strip's name is given to ToFiles and also used for the written file, so the two agree.
    case ThemeKind::Font:
        if (std::optional<FontFiles::Unpacked> font =
                FontFiles::ToFiles(element, ThemeNames::Slot(slot) + QStringLiteral(".bmp"))) {
            Result r = AsJson(slot, font->json);
            r.more = {{ThemeNames::Slot(slot) + QStringLiteral(".bmp"), font->strip}};
            return r;
        }
        return AsBytes(slot, element, QStringLiteral("a base font without a readable glyph strip"));
    case ThemeKind::Bytes:
        break;
    }
    return AsBytes(slot, element, {});
}

// An empty escaped name becomes "%00". Folders are compared upper-case, so two sections named
// "ui", or "ui" and "UI", get "ui" and "ui.2". A dot is always escaped in a name, so a ".2" suffix
// cannot match another section's folder.
QList<Plan> MakePlans(const DbStore& db) {
    QList<Plan> plans;
    QSet<QString> used;
    for (int s = 0; s < db.GetSectionCount(); ++s) {
        Plan p;
        p.name = db.GetSectionStoredName(s);
        p.kind = ThemeKinds::Of(p.name);
        p.table = RecordJson::TableFor(p.name);
        p.count = db.GetElementCount(s);
        QString base = ThemeNames::Escape(p.name);
        if (base.isEmpty())
            base = QStringLiteral("%00");
        p.folder = base;
        for (int n = 2; used.contains(p.folder.toUpper()); ++n)
            p.folder = base + QStringLiteral(".%1").arg(n);
        used.insert(p.folder.toUpper());
        plans.append(p);
    }
    return plans;
}

QString SectionNote(const Plan& p, int elements) {
    const QString shown = ThemeNames::Escape(p.name);
    return QStringLiteral("%1: a section without a form of its own; %2 element(s) kept as .bin files")
        .arg(shown)
        .arg(elements);
}

// Slots are converted a chunk at a time on every core, then the chunk's
// files written and their bytes let go: the next chunk's pictures reuse that
// memory instead of the whole folder's worth of fresh pages.
constexpr qsizetype ChunkSlots = 256;

// Converts jobs [from, from + 256), clamped to the end. For 600 jobs the chunks start at 0, 256
// and 512, and the last holds 88. WriteAll calls this at each multiple of ChunkSlots, so each
// result is filled before it is read.
void ConvertChunk(const DbStore& db, const QList<Plan>& plans, const QList<WriteJob>& jobs,
                  QList<Result>& results, qsizetype from) {
    const qsizetype to = qMin(from + ChunkSlots, jobs.size());
    ThemeWorkers::ForEach(int(to - from), [&](int k) {
        const WriteJob& job = jobs[from + k];
        results[from + k] = Convert(plans[job.plan], job.slot, db.GetElement(job.section, job.slot));
    });
}

// Converts every slot (into `results`, whose notes outlive the writing) and
// writes the folder.
bool WriteAll(const DbStore& db, const QString& dir, const QList<Plan>& plans, const QList<WriteJob>& jobs,
              QList<Result>& results, QString& error) {
    ThemeManifest manifest;
    manifest.header = db.GetHeader();
    manifest.mapgfx = db.IsMapgfx();
    QList<QMap<int, QString>> lists(plans.size());
    QDir root(dir);
    // Only finish() is called on it here, after every write.
    FileBatch durable;
    const auto write = [&](const QString& relative, const QByteArray& bytes) {
        if (AtomicFile::Write(root.filePath(relative), bytes) == 0)
            return true;
        error = QStringLiteral("Cannot write %1").arg(root.filePath(relative));
        return false;
    };
    // Sections are appended in plan order, so job.plan indexes manifest.sections below.
    for (const Plan& p : plans) {
        if (!root.mkpath(p.folder)) {
            error = QStringLiteral("Cannot create folder %1").arg(root.filePath(p.folder));
            return false;
        }
        manifest.sections.append({p.name, p.folder, p.count, {}});
    }
    for (qsizetype i = 0; i < jobs.size(); ++i) {
        if (i % ChunkSlots == 0)
            ConvertChunk(db, plans, jobs, results, i);
        const WriteJob& job = jobs[i];
        Result& r = results[i];
        manifest.sections[job.plan].files.insert(job.slot, {r.file, r.textureHeader});
        // The .bin test keeps an element kept as bytes with null data from being taken for a list
        // entry; that element is still written as a file.
        if (r.bytes.isNull() && !r.file.endsWith(QLatin1String(".bin")))
            lists[job.plan].insert(job.slot, r.listValue);
        else if (!write(plans[job.plan].folder + u'/' + r.file, r.bytes))
            return false;
        // Archive entries may name subfolders, so each file's parent folder is made first.
        for (const auto& [name, bytes] : r.more)
            if (!root.mkpath(QFileInfo(plans[job.plan].folder + u'/' + name).path()) ||
                !write(plans[job.plan].folder + u'/' + name, bytes))
                return false;
        // The bytes are let go once written; file and why stay for the notes.
        r.bytes.clear();
        r.more.clear();
    }
    // Entries of a list come from every chunk, so the list files can only be written after the
    // whole loop.
    for (qsizetype p = 0; p < plans.size(); ++p)
        if (!lists[p].isEmpty() &&
            !write(plans[p].folder + u'/' + ListFile(plans[p].kind), SlotListJson::Write(lists[p])))
            return false;
    // The manifest last: a folder without it is plainly not a finished theme.
    if (!write(QLatin1String(ThemeNames::ManifestFile), manifest.Write()))
        return false;
    // A failure here fails the unpack like any failed write.
    if (!durable.finish()) {
        error = QStringLiteral("Error writing the theme's files to disk in %1").arg(dir);
        return false;
    }
    return true;
}

} // namespace

// A path that does not exist yet is accepted; an existing one must be a folder with no entries at
// all, hidden and system ones included.
bool ThemeUnpack::CanUnpackInto(const QString& dir) {
    const QDir d(dir);
    if (!QFileInfo::exists(dir))
        return true;
    return QFileInfo(dir).isDir() &&
           d.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

bool ThemeUnpack::Unpack(const DbStore& db, const QString& dir, QStringList& notes, QString& error) {
    if (!CanUnpackInto(dir)) {
        error = QStringLiteral("%1 exists and is not an empty folder").arg(dir);
        return false;
    }
    const QList<Plan> plans = MakePlans(db);
    QList<WriteJob> jobs;
    // Only present elements get a job; an absent slot gets no file and no manifest entry.
    for (int p = 0; p < plans.size(); ++p)
        for (int e = 0; e < plans[p].count; ++e)
            if (db.HasElement(p, e))
                jobs.append({p, p, e});
    QList<Result> results(jobs.size());
    // Taken before mkpath, so the cleanup below knows whether to leave a folder behind.
    const bool existed = QFileInfo::exists(dir);
    // mkpath failing skips WriteAll and leaves error empty, which is filled in below.
    const bool written = QDir().mkpath(dir) && WriteAll(db, dir, plans, jobs, results, error);

    // Notes are gathered even after a failure; results of chunks never converted have no reason
    // and add nothing.
    QList<int> bytesPerSection(plans.size(), 0);
    for (qsizetype i = 0; i < jobs.size(); ++i) {
        const Plan& p = plans[jobs[i].plan];
        if (p.kind == ThemeKind::Bytes)
            ++bytesPerSection[jobs[i].plan];
        else if (!results[i].why.isEmpty())
            notes
                << QStringLiteral("%1/%2: %3; kept as bytes").arg(p.folder, results[i].file, results[i].why);
    }
    for (qsizetype p = 0; p < plans.size(); ++p)
        if (bytesPerSection[p])
            notes << SectionNote(plans[p], bytesPerSection[p]);
    // The folder holds the elements, not the file's layout: what of the
    // layout a rewrite does not give back is said, so that a packed copy
    // that differs there surprises nobody.
    for (const QString& unkept : db.LoadNotes())
        notes << unkept + QStringLiteral("; not kept, pack writes it anew");

    // Everything written is removed, and an existing folder is made again, empty as CanUnpackInto
    // required.
    if (!written) {
        if (error.isEmpty())
            error = QStringLiteral("Cannot create folder %1").arg(dir);
        QDir(dir).removeRecursively();
        if (existed)
            QDir().mkpath(dir);
        return false;
    }
    return true;
}
