#include "theme/ThemePack.h"
#include "db/ContainerFormat.h"
#include "db/DbStore.h"
#include "db/FolderHandle.h"
#include "texture/TxurHeader.h"
#include "theme/ArchiveFiles.h"
#include "theme/FontFiles.h"
#include "theme/ImageJson.h"
#include "theme/RecordJson.h"
#include "theme/SlotListJson.h"
#include "theme/TextureFiles.h"
#include "theme/ThemeJson.h"
#include "theme/ThemeKind.h"
#include "theme/ThemeManifest.h"
#include "theme/ThemeNames.h"
#include "theme/ThemeWorkers.h"
#include "text/RawDataPath.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>

#include <ranges>

namespace {

// No file of a theme comes near this; a larger one is refused before it is read.
constexpr qint64 MaxFile = qint64(1) << 30;
// Nor a JSON file this (the large sample's largest is below 1 MiB): Qt's
// parser needs several times a file's size, so this bounds what reading one costs.
constexpr qint64 MaxJson = qint64(16) << 20;
// A record's or an archive's "length" may reach past the bytes the folder
// gives for it by this much at most: the zero bytes unpack leaves out.
// Beyond, it would be memory allocated on a promise.
constexpr qint64 ZeroAllowance = qint64(64) << 10;

// The file's path and the name messages give it are made from the manifest
// when needed: held for every slot of a large theme they would cost more
// than its texts.
struct Job {
    int section;
    int slot;
    bool list;       // an entry of texts.json / colours.json
    QByteArray text; // a record's or an archive's JSON, read and parsed while planning
    QJsonObject json;
};

// Reads `path` (inside the folder `root`) from one handle: a folder shared
// by strangers may hold a pipe, a device or a link anywhere, and none is
// read or followed.
// `path` relative to the folder: both absolute, as QDir gives a relative path back unchanged.
QString Relative(const FolderHandle& root, const QString& path) {
    return QDir(QFileInfo(root.path()).absoluteFilePath())
        .relativeFilePath(QFileInfo(path).absoluteFilePath());
}

bool ReadBytes(const FolderHandle& root, const QString& path, const QString& shown, QByteArray& bytes,
               QString& error, qint64 limit = MaxFile) {
    const QString relative = Relative(root, path);
    FileError failure;
    if (root.read(relative, limit, bytes, &failure))
        return true;
    const QString where = root.path() + u'/' + relative;
    error = failure.cause.startsWith(where)
                ? shown + failure.cause.mid(where.size())
                : QStringLiteral("%1: cannot be read (%2)").arg(shown, failure.cause);
    return false;
}

class Packer {
  public:
    Packer(const FolderHandle& root, const ThemeManifest& m)
        : m_root(root), m_dir(root.path()), m_manifest(m) {}

    bool Plan(QString& error);
    // Adds up what every slot asks for before anything is allocated for it.
    bool Budget(qint64 limit, QString& error);
    void Run();
    bool Assemble(DbStore& db, QString& error);

  private:
    // The slot file's path, resolved inside the folder (checked while planning).
    QString Path(const Job& job) const;
    // The slot file as messages name it.
    QString Shown(const Job& job) const;
    std::optional<QByteArray> Element(const Job& job, QString& error) const;
    // False after `error` names it when a slot's picture has a twin of the
    // other picture type beside it: which of the two was meant cannot be told.
    bool SecondPicture(const QString& path, const QString& shown, QString& error) const;
    // The bytes the slot's element will take; -1 after `error` says why it cannot be had.
    qint64 Declared(Job& job, QString& error) const;
    bool LoadList(int section, const QString& path, const QString& shown, QString& error);

    const FolderHandle& m_root;
    QString m_dir;
    const ThemeManifest& m_manifest;
    QList<Job> m_jobs;
    QList<QByteArray> m_elements;
    QList<QString> m_errors;
    QList<QString> m_folders;
    QMap<int, QMap<int, QString>> m_lists; // texts and colours by section
};

bool Packer::LoadList(int section, const QString& path, const QString& shown, QString& error) {
    if (m_lists.contains(section))
        return true;
    QByteArray text;
    if (!ReadBytes(m_root, path, shown, text, error, MaxJson))
        return false;
    const std::optional<QMap<int, QString>> list = SlotListJson::Read(shown, text, error);
    if (!list)
        return false;
    const ThemeManifest::Section& s = m_manifest.sections[section];
    for (auto it = list->begin(); it != list->end(); ++it)
        if (!s.files.contains(it.key()) || s.files[it.key()].file != QFileInfo(shown).fileName()) {
            error = ThemeJson::ErrorAt(shown, text, ThemeNames::Slot(it.key()),
                                       QStringLiteral("slot %1 is not listed for this file in theme.json")
                                           .arg(ThemeNames::Slot(it.key())));
            return false;
        }
    m_lists.insert(section, *list);
    return true;
}

bool Packer::Plan(QString& error) {
    for (int s = 0; s < m_manifest.sections.size(); ++s) {
        const ThemeManifest::Section& section = m_manifest.sections[s];
        const QString folder = ThemeNames::Inside(m_dir, section.folder, error);
        if (folder.isEmpty())
            return false;
        m_folders.append(folder);
        const ThemeKind kind = ThemeKinds::Of(section.name);
        for (auto it = section.files.begin(); it != section.files.end(); ++it) {
            const QString path = ThemeNames::Inside(folder, it.value().file, error);
            if (path.isEmpty())
                return false;
            const QString shown = QDir(m_dir).filePath(section.folder + u'/' + it.value().file);
            const QString name = QFileInfo(it.value().file).fileName();
            const bool list = (kind == ThemeKind::Texts && name == QLatin1String(ThemeNames::TextsFile)) ||
                              (kind == ThemeKind::Colours && name == QLatin1String(ThemeNames::ColoursFile));
            if (list && !LoadList(s, path, shown, error))
                return false;
            if (kind == ThemeKind::Texture && !SecondPicture(path, shown, error))
                return false;
            m_jobs.append({s, it.key(), list, {}, {}});
        }
    }
    return true;
}

QString Packer::Path(const Job& job) const {
    // Planning checked that the name stays inside the folder; joining it
    // again is string work only, no look at the file system.
    QString unused;
    return RawDataPath::Resolve(m_folders[job.section], m_manifest.sections[job.section].files[job.slot].file,
                                unused);
}

QString Packer::Shown(const Job& job) const {
    const ThemeManifest::Section& section = m_manifest.sections[job.section];
    return QDir(m_dir).filePath(section.folder + u'/' + section.files[job.slot].file);
}

std::optional<QByteArray> Packer::Element(const Job& job, QString& error) const {
    const QString path = Path(job), shown = Shown(job);
    const ThemeManifest::Section& section = m_manifest.sections[job.section];
    const ThemeManifest::Slot& slot = section.files[job.slot];
    const ThemeKind kind = ThemeKinds::Of(section.name);
    if (job.list) {
        const QMap<int, QString>& list = m_lists[job.section];
        if (!list.contains(job.slot)) {
            error = QStringLiteral("%1:1: has no entry %2, which theme.json lists")
                        .arg(shown, ThemeNames::Slot(job.slot));
            return std::nullopt;
        }
        if (kind == ThemeKind::Texts)
            return SlotListJson::TextElement(list[job.slot]);
        const std::optional<QByteArray> colour = SlotListJson::ColourElement(list[job.slot]);
        if (!colour)
            error = QStringLiteral("%1: entry %2 must be a colour \"#RRGGBBAA\"")
                        .arg(shown, ThemeNames::Slot(job.slot));
        return colour;
    }
    QByteArray bytes = job.text;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (bytes.isEmpty() &&
        !ReadBytes(m_root, path, shown, bytes, error, suffix == QLatin1String("json") ? MaxJson : MaxFile))
        return std::nullopt;
    if (suffix == QLatin1String("bin")) {
        if (bytes.isEmpty())
            error = QStringLiteral("%1: is empty; an empty slot is one theme.json does not list").arg(shown);
        return bytes.isEmpty() ? std::nullopt : std::optional<QByteArray>(bytes);
    }
    if (kind == ThemeKind::Texture && !slot.textureHeader.isEmpty())
        return TextureFiles::FromFile(slot.textureHeader, shown, bytes, error);
    if (suffix == QLatin1String("json") && (kind == ThemeKind::Image || kind == ThemeKind::Record ||
                                            kind == ThemeKind::Archive || kind == ThemeKind::Font)) {
        const std::optional<QJsonObject> json =
            job.json.isEmpty() ? ThemeJson::Parse(shown, bytes, error) : std::optional<QJsonObject>(job.json);
        if (!json)
            return std::nullopt;
        const QString folder = m_folders[job.section], shownFolder = QFileInfo(shown).path();
        const SlotFileReader read = [&](const QString& relative, qint64 limit,
                                        QString& why) -> std::optional<QByteArray> {
            const QString path = ThemeNames::Inside(folder, relative, why);
            QByteArray data;
            if (path.isEmpty() ||
                !ReadBytes(m_root, path, shownFolder + u'/' + relative, data, why, qMin(limit, MaxFile)))
                return std::nullopt;
            return data;
        };
        if (kind == ThemeKind::Font)
            return FontFiles::FromFiles(*json, shown, bytes, read, error);
        if (kind == ThemeKind::Archive) {
            std::optional<QByteArray> element = ArchiveFiles::FromFiles(*json, shown, bytes, read, error);
            if (!element && !error.startsWith(shownFolder))
                error = QStringLiteral("%1: %2").arg(shownFolder, error);
            return element;
        }
        if (kind == ThemeKind::Image)
            return ImageJson::FromJson(*json, shown, bytes, error);
        return RecordJson::FromJson(RecordJson::TableFor(section.name), *json, shown, bytes, error);
    }
    error = QStringLiteral("%1: this kind of file cannot hold an element of section %2")
                .arg(shown, ThemeNames::Escape(section.name));
    return std::nullopt;
}

bool Packer::SecondPicture(const QString& path, const QString& shown, QString& error) const {
    const QFileInfo info(path);
    const QString suffix = info.suffix().toLower();
    if (suffix != QLatin1String("png") && suffix != QLatin1String("dds"))
        return true;
    const QString twin = info.completeBaseName() + (suffix == QLatin1String("png") ? ".dds" : ".png");
    const QString twinPath = info.dir().filePath(twin);
    if (m_root.kindOf(Relative(m_root, twinPath)).kind() == FileKind::Missing)
        return true;
    error =
        QStringLiteral("%1: %2 stands beside it for the same slot; theme.json names %3, so remove the other")
            .arg(shown, twin, info.fileName());
    return false;
}

qint64 Packer::Declared(Job& job, QString& error) const {
    if (job.list)
        return 0; // counted in the size of the list file, read already
    const QString path = Path(job), shown = Shown(job);
    const ThemeManifest::Section& section = m_manifest.sections[job.section];
    const ThemeKind kind = ThemeKinds::Of(section.name);
    const QString suffix = QFileInfo(path).suffix().toLower();
    const QByteArray& header = section.files[job.slot].textureHeader;
    if (kind == ThemeKind::Texture && !header.isEmpty() && suffix != QLatin1String("bin")) {
        const std::optional<TxurHeader> h = TxurHeader::FromElement(header);
        return h ? qint64(h->dataOffset) + h->dataSize : 0; // a bad header is refused when the slot is read
    }
    if (suffix == QLatin1String("json") && (kind == ThemeKind::Record || kind == ThemeKind::Archive)) {
        if (!ReadBytes(m_root, path, shown, job.text, error, MaxJson))
            return -1;
        const std::optional<QJsonObject> json = ThemeJson::Parse(shown, job.text, error);
        if (!json)
            return -1;
        job.json = *json;
        const std::optional<qint64> length =
            ThemeJson::Integer(json->value(QLatin1String("length")), 0, MaxFile);
        if (!length) {
            error = ThemeJson::ErrorAt(
                shown, job.text, QStringLiteral("length"),
                QStringLiteral("\"length\" must be a whole number of bytes, at most %1").arg(MaxFile));
            return -1;
        }
        // What the folder gives for the element: the JSON itself (its hex
        // runs) and, for an archive, the files of its entries.
        qint64 given = job.text.size();
        if (kind == ThemeKind::Archive)
            for (const QJsonValue& entry : json->value(QLatin1String("entries")).toArray()) {
                QString why;
                const QString path = ThemeNames::Inside(
                    m_folders[job.section], entry.toObject().value(QLatin1String("file")).toString(), why);
                FileError failure;
                const qint64 size = path.isEmpty() ? -1 : m_root.sizeOf(Relative(m_root, path), &failure);
                given +=
                    qMax<qint64>(size, 0); // a missing or unusable file is named when the element is built
            }
        if (*length > given + ZeroAllowance) {
            error = ThemeJson::ErrorAt(
                shown, job.text, QStringLiteral("length"),
                QStringLiteral("\"length\" %1 asks for far more bytes than the folder gives").arg(*length));
            return -1;
        }
        return *length;
    }
    FileError failure;
    const qint64 size = m_root.sizeOf(Relative(m_root, path), &failure);
    if (size < 0)
        error = QStringLiteral("%1: cannot be read (%2)").arg(shown, failure.cause);
    return size;
}

bool Packer::Budget(qint64 limit, QString& error) {
    // What the container itself takes: the header, and per section its
    // name, size, count and a table entry for every slot.
    qint64 total = 24;
    for (const ThemeManifest::Section& s : m_manifest.sections)
        total += 16 + 4 * qint64(s.count);
    // Every slot counts, a file named by many slots as often as it is named.
    // The JSON read here is what the elements are later built from.
    QList<qint64> declared(m_jobs.size());
    QList<QString> errors(m_jobs.size());
    ThemeWorkers::ForEach(int(m_jobs.size()), [&](int i) {
        try {
            declared[i] = Declared(m_jobs[i], errors[i]);
        } catch (const std::bad_alloc&) {
            declared[i] = -1;
            errors[i] = Shown(m_jobs[i]) + QStringLiteral(": not enough memory");
        }
    });
    for (qsizetype i = 0; i < m_jobs.size(); ++i) {
        if (declared[i] < 0) {
            error = errors[i];
            return false;
        }
        total += declared[i];
        if (total > limit) {
            error = QStringLiteral("%1: the theme would pass %2 bytes, the most a database file may hold, "
                                   "with this file's %3 bytes (slot %4)")
                        .arg(Shown(m_jobs[i]))
                        .arg(limit)
                        .arg(declared[i])
                        .arg(ThemeNames::Slot(m_jobs[i].slot));
            return false;
        }
    }
    return true;
}

void Packer::Run() {
    m_elements = QList<QByteArray>(m_jobs.size());
    m_errors = QList<QString>(m_jobs.size());
    // A file named by many slots gives one element, built once and shared:
    // the same file in the same section with the same texture header.
    QList<int> unique, source(m_jobs.size());
    // The keys are let go before the elements are built, which is when
    // packing holds the most.
    for (QHash<QString, int> first; const int i : std::views::iota(0, int(m_jobs.size()))) {
        const Job& job = m_jobs[i];
        const QString key =
            job.list ? QString()
                     : QStringLiteral("%1\n%2\n%3")
                           .arg(job.section)
                           .arg(Path(job))
                           .arg(QString::fromLatin1(
                               m_manifest.sections[job.section].files[job.slot].textureHeader.toHex()));
        const auto found = key.isEmpty() ? first.constEnd() : first.constFind(key);
        source[i] = found == first.constEnd() ? i : found.value();
        if (source[i] == i) {
            unique.append(i);
            if (!key.isEmpty())
                first.insert(key, i);
        }
    }
    ThemeWorkers::ForEach(int(unique.size()), [&](int u) {
        const int i = unique[u];
        QString error;
        try {
            std::optional<QByteArray> element = Element(m_jobs[i], error);
            if (element) {
                m_elements[i] = std::move(*element);
                // Built by appending, an element may hold room for growth it
                // will never use; the database keeps every element to the end.
                m_elements[i].squeeze();
            } else {
                m_errors[i] = error.isEmpty() ? Shown(m_jobs[i]) + QStringLiteral(": cannot be used") : error;
            }
            // The JSON read while planning is done with; the elements are what is kept.
            m_jobs[i].text.clear();
            m_jobs[i].json = QJsonObject();
        } catch (const std::bad_alloc&) {
            m_errors[i] = Shown(m_jobs[i]) + QStringLiteral(": not enough memory");
        }
    });
    for (int i = 0; i < m_jobs.size(); ++i)
        if (source[i] != i) {
            m_elements[i] = m_elements[source[i]];
            m_errors[i] = m_errors[source[i]];
        }
}

bool Packer::Assemble(DbStore& db, QString& error) {
    for (const QString& e : m_errors)
        if (!e.isEmpty()) {
            error = e;
            return false;
        }
    // The database is built from the elements themselves, never as a second
    // copy of its bytes: packing holds what the file will hold, once.
    ContainerFormat::Content content;
    content.header = m_manifest.header;
    for (const ThemeManifest::Section& s : m_manifest.sections) {
        DbSection section;
        section.name = s.name;
        section.elements = QList<DbElement>(s.count);
        content.sections.append(section);
    }
    for (qsizetype i = 0; i < m_jobs.size(); ++i)
        content.sections[m_jobs[i].section].elements[m_jobs[i].slot] = m_elements[i];
    m_elements.clear();
    DbStore built;
    built.SetLoadLimit(db.LoadLimit());
    if (const int status = built.LoadContent(std::move(content), m_manifest.mapgfx); status != 0) {
        error = status == DbTooLarge
                    ? QStringLiteral("The theme is too large for a database file")
                    : QStringLiteral("The packed database cannot be held (code %1)").arg(status);
        return false;
    }
    db.TakeContent(built);
    return true;
}

} // namespace

bool ThemePack::Pack(const QString& dir, DbStore& db, QString& error) {
    const QString manifestPath = QDir(dir).filePath(QLatin1String(ThemeNames::ManifestFile));
    QByteArray text;
    const FolderHandle root = FolderHandle::Open(dir);
    if (!root.isOpen() || !QFileInfo(dir).isDir()) {
        error = QStringLiteral("%1: not a folder").arg(dir);
        return false;
    }
    if (!ReadBytes(root, manifestPath, manifestPath, text, error, MaxJson))
        return false;
    const std::optional<ThemeManifest> manifest = ThemeManifest::Read(manifestPath, text, error);
    if (!manifest)
        return false;
    text = QByteArray(); // read; only the manifest is used from here on
    Packer packer(root, *manifest);
    if (!packer.Plan(error) || !packer.Budget(db.LoadLimit(), error))
        return false;
    packer.Run();
    return packer.Assemble(db, error);
}
