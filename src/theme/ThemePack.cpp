#include "theme/ThemePack.h"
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
#include "db/ContainerFormat.h"
#include "db/DbStore.h"
#include "db/FolderHandle.h"

#include <QDir>
#include <QFile>

namespace {

// No file of a theme comes near this; a larger one is refused before it is read.
constexpr qint64 MaxFile = qint64(1) << 30;

struct Job {
    int section;
    int slot;
    QString path;   // resolved, inside the folder
    QString shown;  // as messages name it
    bool list;      // an entry of texts.json / colours.json
};

// Reads `path` (inside the folder `root`) from one handle: a folder shared
// by strangers may hold a pipe, a device or a link anywhere, and none is
// read or followed.
bool ReadBytes(const FolderHandle& root, const QString& path, const QString& shown, QByteArray& bytes, QString& error) {
    // Both absolute: QDir gives a relative path back unchanged.
    const QDir folder(QFileInfo(root.path()).absoluteFilePath());
    const QString relative = folder.relativeFilePath(QFileInfo(path).absoluteFilePath());
    FileError failure;
    if (root.read(relative, MaxFile, bytes, &failure))
        return true;
    const QString where = root.path() + u'/' + relative;
    error = failure.cause.startsWith(where) ? shown + failure.cause.mid(where.size())
                                            : QStringLiteral("%1: cannot be read (%2)").arg(shown, failure.cause);
    return false;
}

class Packer {
public:
    Packer(const FolderHandle& root, const ThemeManifest& m) : m_root(root), m_dir(root.path()), m_manifest(m) {}

    bool Plan(QString& error);
    void Run();
    bool Assemble(DbStore& db, QString& error);

private:
    std::optional<QByteArray> Element(const Job& job, QString& error) const;
    bool LoadList(int section, const QString& path, const QString& shown, QString& error);

    const FolderHandle& m_root;
    QString m_dir;
    const ThemeManifest& m_manifest;
    QList<Job> m_jobs;
    QList<QByteArray> m_elements;
    QList<QString> m_errors;
    QList<QString> m_folders;
    QMap<int, QMap<int, QString>> m_lists;  // texts and colours by section
};

bool Packer::LoadList(int section, const QString& path, const QString& shown, QString& error) {
    if (m_lists.contains(section))
        return true;
    QByteArray text;
    if (!ReadBytes(m_root, path, shown, text, error))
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
            m_jobs.append({s, it.key(), path, shown, list});
        }
    }
    return true;
}

std::optional<QByteArray> Packer::Element(const Job& job, QString& error) const {
    const ThemeManifest::Section& section = m_manifest.sections[job.section];
    const ThemeManifest::Slot& slot = section.files[job.slot];
    const ThemeKind kind = ThemeKinds::Of(section.name);
    if (job.list) {
        const QMap<int, QString>& list = m_lists[job.section];
        if (!list.contains(job.slot)) {
            error = QStringLiteral("%1:1: has no entry %2, which theme.json lists").arg(job.shown, ThemeNames::Slot(job.slot));
            return std::nullopt;
        }
        if (kind == ThemeKind::Texts)
            return SlotListJson::TextElement(list[job.slot]);
        const std::optional<QByteArray> colour = SlotListJson::ColourElement(list[job.slot]);
        if (!colour)
            error = QStringLiteral("%1: entry %2 must be a colour \"#RRGGBBAA\"").arg(job.shown, ThemeNames::Slot(job.slot));
        return colour;
    }
    QByteArray bytes;
    if (!ReadBytes(m_root, job.path, job.shown, bytes, error))
        return std::nullopt;
    const QString suffix = QFileInfo(job.path).suffix().toLower();
    if (suffix == QLatin1String("bin")) {
        if (bytes.isEmpty())
            error = QStringLiteral("%1: is empty; an empty slot is one theme.json does not list").arg(job.shown);
        return bytes.isEmpty() ? std::nullopt : std::optional<QByteArray>(bytes);
    }
    if (kind == ThemeKind::Texture && !slot.textureHeader.isEmpty())
        return TextureFiles::FromFile(slot.textureHeader, job.shown, bytes, error);
    if (suffix == QLatin1String("json") &&
        (kind == ThemeKind::Image || kind == ThemeKind::Record || kind == ThemeKind::Archive || kind == ThemeKind::Font)) {
        const std::optional<QJsonObject> json = ThemeJson::Parse(job.shown, bytes, error);
        if (!json)
            return std::nullopt;
        const QString folder = m_folders[job.section], shownFolder = QFileInfo(job.shown).path();
        const ArchiveFiles::Reader read = [&](const QString& relative, QString& why) -> std::optional<QByteArray> {
            const QString path = ThemeNames::Inside(folder, relative, why);
            QByteArray data;
            if (path.isEmpty() || !ReadBytes(m_root, path, shownFolder + u'/' + relative, data, why))
                return std::nullopt;
            return data;
        };
        if (kind == ThemeKind::Font)
            return FontFiles::FromFiles(*json, job.shown, bytes, read, error);
        if (kind == ThemeKind::Archive) {
            std::optional<QByteArray> element = ArchiveFiles::FromFiles(*json, job.shown, bytes, read, error);
            if (!element && !error.startsWith(shownFolder))
                error = QStringLiteral("%1: %2").arg(shownFolder, error);
            return element;
        }
        if (kind == ThemeKind::Image)
            return ImageJson::FromJson(*json, job.shown, bytes, error);
        return RecordJson::FromJson(RecordJson::TableFor(section.name), *json, job.shown, bytes, error);
    }
    error = QStringLiteral("%1: this kind of file cannot hold an element of section %2")
                .arg(job.shown, ThemeNames::Escape(section.name));
    return std::nullopt;
}

void Packer::Run() {
    m_elements = QList<QByteArray>(m_jobs.size());
    m_errors = QList<QString>(m_jobs.size());
    ThemeWorkers::ForEach(int(m_jobs.size()), [&](int i) {
        QString error;
        try {
            const std::optional<QByteArray> element = Element(m_jobs[i], error);
            if (element)
                m_elements[i] = *element;
            else
                m_errors[i] = error.isEmpty() ? m_jobs[i].shown + QStringLiteral(": cannot be used") : error;
        } catch (const std::bad_alloc&) {
            m_errors[i] = m_jobs[i].shown + QStringLiteral(": not enough memory");
        }
    });
}

bool Packer::Assemble(DbStore& db, QString& error) {
    for (const QString& e : m_errors)
        if (!e.isEmpty()) {
            error = e;
            return false;
        }
    QList<DbSection> sections;
    for (const ThemeManifest::Section& s : m_manifest.sections) {
        DbSection section;
        section.name = s.name;
        section.elements = QList<DbElement>(s.count);
        sections.append(section);
    }
    for (qsizetype i = 0; i < m_jobs.size(); ++i)
        sections[m_jobs[i].section].elements[m_jobs[i].slot] = m_elements[i];
    m_elements.clear();
    const QByteArray container = ContainerFormat::Write(m_manifest.header, sections, m_manifest.mapgfx);
    sections.clear();
    if (container.isEmpty()) {
        error = QStringLiteral("The theme is too large for a database file");
        return false;
    }
    DbStore built;
    built.SetLoadLimit(qMax(db.LoadLimit(), container.size() * qint64(2)));
    if (const int status = built.LoadBytes(container, m_manifest.mapgfx); status != 0) {
        error = QStringLiteral("The packed database cannot be read back (code %1)").arg(status);
        return false;
    }
    db.TakeContent(built);
    return true;
}

}  // namespace

bool ThemePack::Pack(const QString& dir, DbStore& db, QString& error) {
    const QString manifestPath = QDir(dir).filePath(QLatin1String(ThemeNames::ManifestFile));
    QByteArray text;
    const FolderHandle root = FolderHandle::Open(dir);
    if (!root.isOpen() || !QFileInfo(dir).isDir()) {
        error = QStringLiteral("%1: not a folder").arg(dir);
        return false;
    }
    if (!ReadBytes(root, manifestPath, manifestPath, text, error))
        return false;
    const std::optional<ThemeManifest> manifest = ThemeManifest::Read(manifestPath, text, error);
    if (!manifest)
        return false;
    Packer packer(root, *manifest);
    if (!packer.Plan(error))
        return false;
    packer.Run();
    return packer.Assemble(db, error);
}
