#pragma once
#include "selfupdate/UpdateSettings.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

class QFile;
class UpdateUi;
struct DownloadLimits;
struct VersionEntry;

// How a check ended, for callers that report more than yes or no (vxgtool).
enum class UpdateOutcome { Updated, UpToDate, Declined, NoEntry, Failed };

// The program's update check: fetch the signed version list, check its dates,
// find the program's entry, ask, stream the archive named by the list (its
// SHA-256 and size) into the program folder's staging area, check and install
// it file by file, and start the new program. Shows nothing itself: every
// question and message goes through the UpdateUi.
class UpdateCheck {
  public:
    UpdateCheck(UpdateSettings settings, UpdateUi& ui);

    // True when an archive was installed whole (and the program started again
    // when the settings ask for a restart).
    bool CheckForUpdates();
    UpdateOutcome Run();
    // Whether a check that ended so went as it should (vxgtool's exit status 0).
    static bool Succeeded(UpdateOutcome outcome);

    // The FILE of the program's entry when the user agreed to download it,
    // otherwise empty; says why through `ui` and `outcome`.
    static QString ParseVersionList(const QByteArray& text, const QString& name, const QString& version,
                                    UpdateUi& ui, UpdateOutcome* outcome = nullptr);
    // Replaces each of `characters` in `url` by "%" and two upper-case hex digits.
    static QString EscapeUrlChars(const QString& url, const QString& characters);
    // The URL of a file in the server's "/software/" folder.
    static QUrl SoftwareUrl(const QUrl& server, const QString& file);
    // A FILE of the list that names a plain file of that folder.
    static bool IsPlainFileName(const QString& file);

  private:
    bool repairFirst();
    bool fetchList(QByteArray& list);
    QByteArray fetchSignature(const QUrl& url, bool& ok);
    bool listIsCurrent(const QByteArray& list);
    bool installFolderReady();
    bool fetchArchive(const QString& file, const VersionEntry& entry, const QString& path);
    bool archiveMatches(QFile& archive, const VersionEntry& entry, const QString& shown);
    UpdateOutcome install(const QString& archivePath, const QString& version);
    bool restartProgram();
    DownloadLimits smallFileLimits() const;

    UpdateSettings m_settings;
    UpdateUi& m_ui;
};
