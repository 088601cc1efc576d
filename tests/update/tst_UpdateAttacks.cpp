// The program update against a hostile server, a mirror and a crash. Each row
// is one attack (or the genuine update none of the defences may stop), played
// against a server on loopback; afterwards the exit status, the message, the
// exact files of the program folder and everything beside it are checked,
// and, where a next start has something to do, again after that start.
#include "TestRegistry.h"
#include "UpdateFixture.h"

#include "selfupdate/UpdateCheck.h"
#include "selfupdate/UpdateSettings.h"

#include <QtTest>

#include <unistd.h>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_UpdateAttacks {

namespace {
// One value per row of attack_data; stage() turns each into what the server serves and the
// settings used. Genuine is the control row that every defence must let through.
enum Attack {
    Genuine,
    MixAndMatch,
    NotNewer,
    Replay,
    Expired,
    Undated,
    EndlessList,
    EndlessArchive,
    SlowList,
    SlowArchive,
    Interrupted,
    BackupEntry,
    RedirectElsewhere,
    RedirectPlainHttp,
    MissingFolder,
    PartialRollback,
};
// What the update's own folder (or the program folder around it) holds when
// a program starts: each is what an attacker who can write there, or a
// backup tool leaving links behind, may have put there.
enum FolderAttack {
    StagingLink,
    BackupLink,
    SubLinkNotStaged,
    SubLinkStaged,
    SubLinkBackup,
    StagedThroughLink,
    PrivateFolderLink,
    DownloadLink,
    JournalFifo,
    JournalDevZero,
    JournalFolder,
    NewestListFifo,
    LockFolder,
    UndoInterrupted,
};
// Paths served by the loopback server; each body published with publish() also gets a ".sig" file
// beside it.
const QByteArray ListPath = "/software/lastversions.txt";
const QByteArray ArchivePath = "/software/vxg114.zip";
// The entry for v01.14, newer than the v01.13 that settings() reports. It is passed to DatedList
// together with the archive bytes it describes.
const QByteArray Entry114 = "VXG_EDITOR=v01.14,01/01/2014,vxg114.zip;\r\n";
// A loopback port nothing listens on: the check fails at once, without a server thread.
const QString ClosedServer = QStringLiteral("http://127.0.0.1:9");

// Expected results of ProgramFiles(m_install): program files as "name=content", entries under
// .vxg-update by path alone. Untouched has no newest-list, because the check failed before any
// list was accepted.
const QStringList Untouched{"readme.txt=old readme", "vxg-editor.OLD=older program",
                            "vxg-editor=old program"};
// A list was accepted and recorded in newest-list, but nothing was installed.
const QStringList Unchanged = QStringList{".vxg-update/newest-list"} + Untouched;
// Both files replaced; the backups and the journal stay until the next start.
const QStringList Updated{".vxg-update/backup/readme.txt", ".vxg-update/backup/vxg-editor",
                          ".vxg-update/journal",           ".vxg-update/newest-list",
                          "readme.txt=new readme",         "vxg-editor.OLD=older program",
                          "vxg-editor=new program"};
// After the next start the backups have become the .OLD files, so "older program" is gone and "old
// program" is now vxg-editor.OLD. The journal and the backup folder are gone.
const QStringList UpdatedAndStarted{".vxg-update/newest-list", "readme.txt.OLD=old readme",
                                    "readme.txt=new readme", "vxg-editor.OLD=old program",
                                    "vxg-editor=new program"};
// Stopped after the first replacement: vxg-editor is new and backed up, while readme.txt is still
// old and its new version still staged.
const QStringList Crashed{".vxg-update/backup/vxg-editor", ".vxg-update/journal",
                          ".vxg-update/newest-list",       ".vxg-update/staging/readme.txt",
                          "readme.txt=old readme",         "vxg-editor.OLD=older program",
                          "vxg-editor=new program"};
// readme.txt was put back, but vxg-editor stays new because its backup was deleted; no journal
// remains.
const QStringList HalfUndone{".vxg-update/newest-list", "readme.txt=old readme",
                             "vxg-editor.OLD=older program", "vxg-editor=new program"};
} // namespace

// Every row starts from a fresh program folder "app" holding vxg-editor, vxg-editor.OLD and
// readme.txt, plus beside.txt and the victim files in elsewhere. After each run the program folder
// and everything beside it are compared exactly.
class tst_UpdateAttacks : public QObject {
    Q_OBJECT

    struct Result {
        // Stays -1 when the tool could not start, did not end within the time limit, or did not
        // exit normally.
        int exit = -1;
        QString output;
    };

    SigningKey m_key;
    std::unique_ptr<LoopbackHttpServer> m_server;
    std::unique_ptr<LoopbackHttpServer> m_elsewhere; // another loopback host
    std::unique_ptr<QTemporaryDir> m_root;           // the program folder "app" and a file beside it
    QString m_install;
    // Two entries, so an install replaces two files, which Interrupted and PartialRollback need in
    // order to stop between them.
    const QByteArray m_newZip = MakeZip({{"vxg-editor", "new program"}, {"readme.txt", "new readme"}});
    const QByteArray m_oldZip = MakeZip({{"vxg-editor", "v01.12 program"}});

    void publish(const QByteArray& path, const QByteArray& body) {
        m_server->Serve(path, body);
        m_server->Serve(path + ".sig", m_key.Sign(body));
    }
    // A failed QVERIFY records the failure and returns from this helper only; the calling test
    // goes on.
    void writeFile(const QString& path, const QByteArray& data) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
    // Everything under the root except the program folder.
    QMap<QString, QByteArray> beside() const {
        QMap<QString, QByteArray> files = Snapshot(m_root->path());
        // The install path relative to the root, here "app". Matching "app/" as a prefix, not just
        // "app", keeps a sibling such as "application" in the result.
        const QString install = QDir(m_root->path()).relativeFilePath(m_install);
        for (auto it = files.begin(); it != files.end();)
            it = it.key() == install || it.key().startsWith(install + QLatin1Char('/')) ? files.erase(it)
                                                                                        : std::next(it);
        return files;
    }

    // Reports v01.13, so the v01.14 entry counts as newer. The server and the key are the test's
    // own.
    UpdateSettings settings() const {
        UpdateSettings s;
        s.name = QStringLiteral("VXG_EDITOR");
        s.version = QStringLiteral("v01.13");
        s.server = m_server->url();
        s.publicKey = m_key.PublicKey();
        s.installDir = m_install;
        s.executable = QStringLiteral("vxg-editor");
        s.timeoutMs = 5000;
        return s;
    }
    // Runs the check on this thread with a RecordingUi and joins each message with its details,
    // one per line. It is used for rows whose settings (deadlines, rate, fault hook) the runTool
    // command line does not pass, since that line carries only server, key and install folder.
    Result runInProcess(const UpdateSettings& s) {
        RecordingUi ui;
        const UpdateOutcome outcome = UpdateCheck(s, ui).Run();
        Result result{UpdateCheck::Succeeded(outcome) ? 0 : 1, {}};
        for (qsizetype i = 0; i < ui.messages.size(); ++i)
            result.output += ui.messages[i] + QStringLiteral(": ") + ui.details[i] + QLatin1Char('\n');
        return result;
    }
    // vxgtool as a user runs it, while this thread's event loop keeps the server answering.
    Result runTool(bool yes) {
        QStringList args{QStringLiteral("update-check"),
                         QStringLiteral("--server"),
                         m_server->urlText(),
                         QStringLiteral("--key"),
                         QString::fromLatin1(m_key.PublicKey().toBase64()),
                         QStringLiteral("--install-dir"),
                         m_install};
        if (yes)
            args.append(QStringLiteral("--yes"));
        QProcess tool;
        tool.setProcessChannelMode(QProcess::MergedChannels);
        // An event loop instead of waitForFinished, which would block this thread and with it the
        // server. The loop ends when the tool finishes or after 60 s.
        QEventLoop loop;
        connect(&tool, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        tool.start(QStringLiteral(VXGTOOL_PATH), args);
        // A tool that cannot start gives a Result with exit -1 and empty output.
        if (!tool.waitForStarted())
            return {};
        loop.exec();
        Result result;
        result.output = QString::fromUtf8(tool.readAll());
        // After a time-out the tool is still running, so exit stays -1 and the row fails on its
        // exit comparison.
        if (tool.state() == QProcess::NotRunning && tool.exitStatus() == QProcess::NormalExit)
            result.exit = tool.exitCode();
        return result;
    }

    // Sets the server and the folder up for one attack; the settings for the in-process runs.
    UpdateSettings stage(int attack) {
        UpdateSettings s = settings();
        const QMap<QByteArray, QByteArray> described{{"vxg114.zip", m_newZip}};
        // Each row starts from a genuine signed list and archive. The cases below replace only
        // what their attack needs, so any other difference in outcome comes from that one change.
        publish(ListPath, DatedList(Entry114, described));
        publish(ArchivePath, m_newZip);
        switch (Attack(attack)) {
        case Genuine:
        case Interrupted:
            break;
        case MixAndMatch: // the genuinely signed old archive under the new one's name
            publish(ArchivePath, m_oldZip);
            break;
        case NotNewer:
            publish(ListPath,
                    DatedList("VXG_EDITOR=v01.12,01/01/2012,vxg114.zip;\r\n", {{"vxg114.zip", m_oldZip}}));
            publish(ArchivePath, m_oldZip);
            break;
        case Replay: // a list issued 30 days ago, after one seen yesterday
            QDir(m_install).mkpath(QStringLiteral(".vxg-update"));
            // newest-list holds the ISO issue time of the newest list accepted so far, here one
            // day ago. A list issued 30 days ago is older than that, so it is refused.
            writeFile(m_install + QStringLiteral("/.vxg-update/newest-list"),
                      QDateTime::currentDateTimeUtc().addDays(-1).toString(Qt::ISODate).toLatin1());
            publish(ListPath, DatedList("VXG_EDITOR=v01.13,01/01/2013,vxg113.zip;\r\n", {}, 30));
            break;
        case Expired:
            publish(ListPath, DatedList("VXG_EDITOR=v01.13,01/01/2013,vxg113.zip;\r\n", {}, 200, 180));
            break;
        case Undated:
            // Signed correctly but with no dates line at all.
            publish(ListPath, "VXG_EDITOR=v01.13,01/01/2013,vxg113.zip;\r\n");
            break;
        case EndlessList:
            // The server keeps sending. The list is given up at 16384 bytes, and the archive at
            // the size the list states for it (see the message in attack_data).
            m_server->Endless(ListPath);
            break;
        case EndlessArchive:
            m_server->Endless(ArchivePath);
            break;
        case SlowList: // one byte every 100 ms: the stall time-out never fires
            // At one byte every 100 ms the list arrives at 10 bytes per second, so a list of a few
            // hundred bytes cannot be whole within listDeadlineMs of 1000.
            m_server->Trickle(ListPath, DatedList(Entry114, described), 100);
            s.listDeadlineMs = 1000;
            break;
        case SlowArchive:
            // One byte every 50 ms is 20 bytes per second, far below minArchiveRate of 10 << 10 =
            // 10240 bytes per second measured over a 1000 ms window.
            m_server->Trickle(ArchivePath, m_newZip, 50);
            s.minArchiveRate = 10 << 10;
            s.rateWindowMs = 1000;
            break;
        case BackupEntry: {
            // The list describes this very zip, so hash and size match. Only the entry named like
            // the backup file can cause the refusal.
            const QByteArray zip =
                MakeZip({{"vxg-editor", "new program"}, {"vxg-editor.OLD", "not a backup"}});
            publish(ListPath, DatedList(Entry114, {{"vxg114.zip", zip}}));
            publish(ArchivePath, zip);
            break;
        }
        case RedirectElsewhere:
            publish(ListPath, DatedList(Entry114, described));
            // The other host serves the same genuine list, so only the rule against following
            // redirects can refuse it. attack() checks that the other host got no request at all.
            m_elsewhere->Serve(ListPath, DatedList(Entry114, described));
            m_server->Redirect(ListPath, m_elsewhere->urlText().toLatin1() + ListPath);
            break;
        case RedirectPlainHttp:
            m_server->Redirect(ListPath, "http://updates.example.org" + ListPath);
            break;
        case MissingFolder:
            // A folder that does not exist; attack() checks that the check does not create it.
            m_install = m_root->filePath(QStringLiteral("missing"));
            s.installDir = m_install;
            break;
        case PartialRollback:
            break;
        }
        if (attack == Interrupted) // killed between the first and the second replacement
            s.faultHook = [](int replaced) {
                return replaced == 1 ? InstallFault::Crash : InstallFault::None;
            };
        if (attack == PartialRollback) // the second replacement fails, and the first one's backup is gone
            s.faultHook = [this](int replaced) {
                if (replaced != 1)
                    return InstallFault::None;
                // Deleting the first file's backup before failing the second replacement leaves
                // the undo unable to restore vxg-editor.
                QFile::remove(m_install + QStringLiteral("/.vxg-update/backup/vxg-editor"));
                return InstallFault::Fail;
            };
        return s;
    }

    QString program(const QString& name) const { return m_install + QLatin1Char('/') + name; }
    // Writes a journal by hand: header line, state, target version, then one "file" line per entry
    // as given.
    void journal(const QByteArray& state, const QList<QByteArray>& files) {
        QByteArray text = "vxg-update-journal 1\nstate " + state + "\nversion v01.14\n";
        for (const QByteArray& f : files)
            text += "file " + f + '\n';
        writeFile(program(".vxg-update/journal"), text);
    }
    void symlink(const QString& target, const QString& name) { QVERIFY(QFile::link(target, program(name))); }
    void fifo(const QString& name) {
        // Mode 0600; the start must detect the pipe without opening it for reading, which would
        // block.
        QCOMPARE(::mkfifo(QFile::encodeName(program(name)).constData(), 0600), 0);
    }

    // Builds one row of hostileUpdateFolder in the program folder.
    void build(FolderAttack attack) {
        // Every row starts with staging and backup as real folders. The cases replace or fill
        // them, and elsewhere holds the victim files made in init().
        const QString elsewhere = m_root->filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkpath(program(".vxg-update/staging")));
        QVERIFY(QDir().mkpath(program(".vxg-update/backup")));
        switch (attack) {
        case StagingLink:
            QVERIFY(QDir(program(".vxg-update")).rmdir("staging"));
            symlink(elsewhere, ".vxg-update/staging");
            break;
        case BackupLink:
            // With the state "installed", a start would work in the backup folder, which is now a
            // link.
            journal("installed", {"1 v1.txt"});
            QVERIFY(QDir(program(".vxg-update")).rmdir("backup"));
            symlink(elsewhere, ".vxg-update/backup");
            break;
        case SubLinkNotStaged:
            // A link at the program folder's top level; replacing sub/v1.txt through it would
            // write to elsewhere/v1.txt.
            symlink(elsewhere, "sub");
            journal("replacing", {"0 sub/v1.txt"});
            break;
        case SubLinkStaged:
            symlink(elsewhere, "sub");
            QVERIFY(QDir().mkpath(program(".vxg-update/staging/sub")));
            writeFile(program(".vxg-update/staging/sub/v2.txt"), "staged content");
            journal("replacing", {"1 sub/v2.txt"});
            break;
        case SubLinkBackup:
            symlink(elsewhere, "sub");
            QVERIFY(QDir().mkpath(program(".vxg-update/backup/sub")));
            writeFile(program(".vxg-update/backup/sub/v3.txt"), "backup content");
            journal("installed", {"1 sub/v3.txt"});
            break;
        case StagedThroughLink: // the link one level down, inside the staging folder
            QVERIFY(QDir().mkpath(program("sub")));
            writeFile(program("sub/v2.txt"), "program's v2");
            symlink(elsewhere, ".vxg-update/staging/sub");
            journal("replacing", {"1 sub/v2.txt"});
            break;
        case PrivateFolderLink:
            // The whole update folder becomes a link. The files added to elsewhere are part of the
            // victims snapshot, so reading, moving or deleting them is caught.
            QVERIFY(QDir(program(".vxg-update")).removeRecursively());
            writeFile(elsewhere + "/download", "victim download");
            writeFile(elsewhere + "/newest-list", "2099-01-01T00:00:00Z");
            symlink(elsewhere, ".vxg-update");
            break;
        case DownloadLink:
            symlink(elsewhere + "/v1.txt", ".vxg-update/download");
            break;
        case JournalFifo:
            fifo(".vxg-update/journal");
            break;
        case JournalDevZero:
            // Reading through this link would never reach an end.
            symlink("/dev/zero", ".vxg-update/journal");
            break;
        case JournalFolder:
            QVERIFY(QDir().mkpath(program(".vxg-update/journal")));
            break;
        case NewestListFifo:
            fifo(".vxg-update/newest-list");
            break;
        case LockFolder: // with an install pending that the start must not skip in silence
            QVERIFY(QDir().mkpath(program(".vxg-update/lock")));
            writeFile(program(".vxg-update/staging/readme.txt"), "new readme");
            journal("replacing", {"1 readme.txt"});
            break;
        case UndoInterrupted: // killed while putting files back: vxg-editor is back, readme.txt not yet
            // A hard link, so the backup shares "old program" with vxg-editor, as when the undo
            // has already restored it. readme.txt is still new with its old version in the backup.
            QCOMPARE(::link(QFile::encodeName(program("vxg-editor")).constData(),
                            QFile::encodeName(program(".vxg-update/backup/vxg-editor")).constData()),
                     0);
            writeFile(program(".vxg-update/backup/readme.txt"), "old readme");
            writeFile(program("readme.txt"), "new readme");
            journal("undoing", {"1 vxg-editor", "1 readme.txt"});
            break;
        }
    }

  private slots:
    // Runs before each row: new servers, a new temporary root and the same starting files.
    // m_elsewhere is not required to listen here; attack() skips the row that needs it.
    void init() {
        m_server = std::make_unique<LoopbackHttpServer>();
        m_elsewhere = std::make_unique<LoopbackHttpServer>(QHostAddress(QStringLiteral("127.0.0.2")));
        QVERIFY(m_server->listening());
        m_root = std::make_unique<QTemporaryDir>();
        QVERIFY(m_root->isValid());
        m_install = m_root->filePath(QStringLiteral("app"));
        QVERIFY(QDir().mkpath(m_install));
        writeFile(m_install + QStringLiteral("/vxg-editor"), "old program");
        writeFile(m_install + QStringLiteral("/vxg-editor.OLD"), "older program");
        writeFile(m_install + QStringLiteral("/readme.txt"), "old readme");
        writeFile(m_root->filePath(QStringLiteral("beside.txt")), "not the program's");
        QVERIFY(QDir().mkpath(m_root->filePath(QStringLiteral("elsewhere"))));
        // Each victim file holds "victim " plus its own name, for example "victim v1.txt".
        for (const char* victim : {"v1.txt", "v2.txt", "v3.txt"})
            writeFile(m_root->filePath(QStringLiteral("elsewhere/") + QLatin1String(victim)),
                      QByteArray("victim ") + victim);
    }
    void cleanup() {
        m_server.reset();
        m_elsewhere.reset();
        m_root.reset();
    }

    // message is searched for in the output, and an empty message means the output must be empty.
    // nextExit -1 means no next start is run.
    void attack_data() {
        QTest::addColumn<int>("attack");
        QTest::addColumn<int>("exit");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("files");
        // The next start (vxgtool update-check without --yes): exit -1 when there is none to check.
        QTest::addColumn<int>("nextExit");
        QTest::addColumn<QString>("nextMessage");
        QTest::addColumn<QStringList>("nextFiles");
        const QString none;
        QTest::newRow("genuine update") << int(Genuine) << 0 << "Updated " << Updated << 0
                                        << "New version present ! VXG_EDITOR v01.14" << UpdatedAndStarted;
        QTest::newRow("1 old archive under the new name")
            << int(MixAndMatch) << 1 << "/software/vxg114.zip is not the one the version list names"
            << Unchanged << -1 << none << QStringList();
        QTest::newRow("1 version not newer")
            << int(NotNewer) << 0 << "Your program is up to date" << Unchanged << -1 << none << QStringList();
        QTest::newRow("2 replayed older list")
            << int(Replay) << 1 << "The update server's list is older than one already seen" << Unchanged
            << -1 << none << QStringList();
        QTest::newRow("2 expired list") << int(Expired) << 1 << "The update server's list expired on "
                                        << Untouched << -1 << none << QStringList();
        QTest::newRow("2 undated list")
            << int(Undated) << 1 << "The update server's list has no issue and expiry date" << Untouched << -1
            << none << QStringList();
        QTest::newRow("3 endless list") << int(EndlessList) << 1 << "the file is larger than 16384 bytes"
                                        << Untouched << -1 << none << QStringList();
        // The archive limit is the size the list declares for m_newZip, so the expected text is
        // built at run time.
        QTest::newRow("3 endless archive")
            << int(EndlessArchive) << 1
            << QStringLiteral("the file is larger than %1 bytes; the download was given up")
                   .arg(m_newZip.size())
            << Unchanged << -1 << none << QStringList();
        QTest::newRow("4 slow list")
            << int(SlowList) << 1
            << "the file did not arrive whole within 1 seconds; the download was given up" << Untouched << -1
            << none << QStringList();
        QTest::newRow("4 slow archive")
            << int(SlowArchive) << 1
            << "the server sent less than 10240 bytes per second over 1 seconds; the download was given up"
            << Unchanged << -1 << none << QStringList();
        QTest::newRow("5 interrupted install, finished at the next start")
            << int(Interrupted) << 1 << none << Crashed << 0
            << "An interrupted update to v01.14 was completed" << Updated;
        QTest::newRow("5 archive entry named like a backup")
            << int(BackupEntry) << 1
            << "The update archive is refused: the entry \"vxg-editor.OLD\" has a name kept for backups"
            << Unchanged << -1 << none << QStringList();
        QTest::newRow("6 redirect to another loopback host")
            << int(RedirectElsewhere) << 1 << "/software/lastversions.txt, which is not followed" << Untouched
            << -1 << none << QStringList();
        QTest::newRow("6 plain-HTTP redirect")
            << int(RedirectPlainHttp) << 1
            << "redirected to http://updates.example.org/software/lastversions.txt, which is not followed"
            << Untouched << -1 << none << QStringList();
        QTest::newRow("7 missing program folder")
            << int(MissingFolder) << 1 << "does not exist: Nothing was downloaded or installed."
            << QStringList() << -1 << none << QStringList();
        QTest::newRow("7 partial rollback")
            << int(PartialRollback) << 1
            << "Error creating file : readme.txt: the replacement was made to fail; the update was undone "
               "except "
               "for vxg-editor, which could not be put back and is of the new version."
            << HalfUndone << -1 << none << QStringList();
    }
    void attack() {
        QFETCH(int, attack);
        QFETCH(int, exit);
        QFETCH(QString, message);
        QFETCH(QStringList, files);
        QFETCH(int, nextExit);
        QFETCH(QString, nextMessage);
        QFETCH(QStringList, nextFiles);
        if (attack == RedirectElsewhere && !m_elsewhere->listening())
            QSKIP("127.0.0.2 is not a loopback address here");
        const UpdateSettings s = stage(attack);
        const auto outside = beside();
        // These rows need settings that the tool's command line does not carry, so they run in
        // process.
        const bool inProcess =
            attack == SlowList || attack == SlowArchive || attack == Interrupted || attack == PartialRollback;
        const Result result = inProcess ? runInProcess(s) : runTool(true);
        QVERIFY2(message.isEmpty() ? result.output.isEmpty() : result.output.contains(message),
                 qPrintable(result.output));
        QCOMPARE(result.exit, exit);
        // No output may mention "whole system", and the partial rollback must not claim the folder
        // is "as it was".
        QVERIFY2(!result.output.contains(QStringLiteral("whole system")), qPrintable(result.output));
        QVERIFY2(!result.output.contains(QStringLiteral("as it was")) || attack != PartialRollback,
                 qPrintable(result.output));
        QCOMPARE(ProgramFiles(m_install), files);
        QCOMPARE(beside(), outside);
        // In every row, the other host received no request.
        QVERIFY(m_elsewhere->requests.isEmpty());
        if (attack == MissingFolder)
            QVERIFY(!QFileInfo::exists(m_install));
        if (nextExit < 0)
            return;
        // The next start runs without --yes, so it only reports and finishes or undoes pending
        // work.
        const Result next = runTool(false);
        QVERIFY2(next.output.contains(nextMessage), qPrintable(next.output));
        QCOMPARE(next.exit, nextExit);
        QCOMPARE(ProgramFiles(m_install), nextFiles);
        QCOMPARE(beside(), outside);
    }

    // An update check of vxgtool from a program folder whose update folder was
    // prepared by someone else: nothing outside is read, moved, written or
    // deleted, the check ends at once (no pipe is waited on, no device read)
    // and says which path it did not use; the program folder stays as it is.
    void hostileUpdateFolder_data() {
        QTest::addColumn<int>("attack");
        QTest::addColumn<QString>("named"); // relative to the program folder
        QTest::addColumn<QString>("message");
        // An empty message column is never used here: every row names the problem.
        QTest::addColumn<QStringList>("after"); // the program files; empty: as before the start
        const QString notFollowed = QStringLiteral(": it is a symbolic link, which is not followed");
        QTest::newRow("staging links to another folder, no journal")
            << int(StagingLink) << ".vxg-update/staging" << notFollowed << QStringList();
        QTest::newRow("backup links to another folder, installed")
            << int(BackupLink) << ".vxg-update/backup" << notFollowed << QStringList();
        QTest::newRow("sub links elsewhere, replacing a file not staged")
            << int(SubLinkNotStaged) << "sub" << notFollowed << QStringList();
        QTest::newRow("sub links elsewhere, staged sub/v2.txt")
            << int(SubLinkStaged) << "sub" << notFollowed << QStringList();
        QTest::newRow("sub links elsewhere, installed, backup sub/v3.txt")
            << int(SubLinkBackup) << "sub" << notFollowed << QStringList();
        QTest::newRow("a folder inside staging links elsewhere")
            << int(StagedThroughLink) << ".vxg-update/staging/sub" << notFollowed << QStringList();
        QTest::newRow(".vxg-update links elsewhere")
            << int(PrivateFolderLink) << ".vxg-update" << notFollowed << QStringList();
        QTest::newRow("download links to a file elsewhere")
            << int(DownloadLink) << ".vxg-update/download" << notFollowed << QStringList();
        QTest::newRow("journal is a FIFO") << int(JournalFifo) << ".vxg-update/journal"
                                           << ": it is a pipe (FIFO), not a regular file" << QStringList();
        QTest::newRow("journal links to /dev/zero")
            << int(JournalDevZero) << ".vxg-update/journal" << notFollowed << QStringList();
        QTest::newRow("journal is a folder") << int(JournalFolder) << ".vxg-update/journal"
                                             << ": it is a folder, not a regular file" << QStringList();
        QTest::newRow("newest-list is a FIFO")
            << int(NewestListFifo) << ".vxg-update/newest-list"
            << ": it is a pipe (FIFO), not a regular file" << QStringList();
        QTest::newRow("lock is a folder, an install pending")
            << int(LockFolder) << ".vxg-update/lock"
            << ": it is a folder, not a regular file" << QStringList();
        QTest::newRow("killed while undoing an install")
            << int(UndoInterrupted) << QString() << "An interrupted update to v01.14 was undone"
            << QStringList{"readme.txt=old readme", "vxg-editor.OLD=older program", "vxg-editor=old program"};
    }
    void hostileUpdateFolder() {
        QFETCH(int, attack);
        QFETCH(QString, named);
        QFETCH(QString, message);
        QFETCH(QStringList, after);
        // The copy is started from inside the program folder with no --install-dir, so it works on
        // the folder it lies in.
        const QString tool = program(QStringLiteral("vxgtool"));
        QVERIFY(QFile::copy(QStringLiteral(VXGTOOL_PATH), tool));
        build(FolderAttack(attack));
        // Drops the tool's own copy, which is not part of the state being compared.
        const auto withoutTool = [this] {
            QStringList files = ProgramFiles(m_install);
            files.removeIf([](const QString& f) { return f.startsWith(QLatin1String("vxgtool")); });
            return files;
        };
        // Not beside(): that would read the program folder's pipes too.
        const auto victims = [this] {
            QMap<QString, QByteArray> files = Snapshot(m_root->filePath(QStringLiteral("elsewhere")));
            QFile beside(m_root->filePath(QStringLiteral("beside.txt")));
            // A deleted beside.txt reads as "<missing>", so a deletion counts as a change.
            files[beside.fileName()] = beside.open(QIODevice::ReadOnly) ? beside.readAll() : "<missing>";
            return files;
        };
        const QStringList before = withoutTool();
        const auto outside = victims();
        QProcess start;
        start.setProcessChannelMode(QProcess::MergedChannels);
        // No server answers (this thread serves none while it waits): after
        // the folder, the check ends there.
        start.start(tool, {QStringLiteral("update-check"), QStringLiteral("--server"), ClosedServer});
        QVERIFY(start.waitForStarted());
        // Bounded at 20 s; the process is killed before the failure is recorded, so no hung start
        // outlives the row.
        const bool ended = start.waitForFinished(20000); // a start that waits on a pipe never ends
        if (!ended)
            start.kill();
        QVERIFY2(ended, "the start did not end");
        const QString output = QString::fromUtf8(start.readAll());
        // Only the first line is checked: the folder problem must be the first thing reported.
        const QString line = output.section(QLatin1Char('\n'), 0, 0);
        QVERIFY2(line.contains(message), qPrintable(line));
        // The message must follow the full path directly. UndoInterrupted names no path.
        if (!named.isEmpty())
            QVERIFY2(line.contains(program(named) + message), qPrintable(line));
        QVERIFY2(!line.contains(QStringLiteral("could not be")), qPrintable(line));
        QCOMPARE(victims(), outside);
        // For every row except UndoInterrupted, the program files must be exactly as before the
        // start.
        QCOMPARE(withoutTool(), after.isEmpty() ? before : after);
    }

    // vxgtool started from a program folder an update was interrupted in:
    // only its update check finishes that install, first and saying so;
    // every other command leaves the program folder alone.
    void vxgtoolUpdateCheckRepairsItsOwnFolder() {
        const QString tool = m_install + QStringLiteral("/vxgtool");
        QVERIFY(QFile::copy(QStringLiteral(VXGTOOL_PATH), tool));
        // The in-process crash leaves the Crashed state in the folder the copied tool lies in.
        UpdateSettings s = stage(Interrupted);
        QCOMPARE(runInProcess(s).exit, 1);
        QCOMPARE(ProgramFiles(m_install).filter(QStringLiteral("vxg-editor=")),
                 QStringList{QStringLiteral("vxg-editor=new program")});
        const QStringList interrupted = ProgramFiles(m_install);
        // None of these commands may mention the interrupted update or change any file in the
        // program folder.
        for (const QStringList& args :
             {QStringList{QStringLiteral("info")}, QStringList{QStringLiteral("--help")},
              QStringList{QStringLiteral("tables")}}) {
            QProcess other;
            other.setProcessChannelMode(QProcess::MergedChannels);
            other.start(tool, args);
            QVERIFY(other.waitForFinished(60000));
            const QString output = QString::fromUtf8(other.readAll());
            QVERIFY2(!output.contains(QStringLiteral("interrupted")), qPrintable(output));
            QCOMPARE(ProgramFiles(m_install), interrupted);
        }
        QProcess start;
        start.setProcessChannelMode(QProcess::MergedChannels);
        // The closed server makes the check fail after the repair, so the only changes left are
        // those of finishing the install.
        start.start(tool, {QStringLiteral("update-check"), QStringLiteral("--server"), ClosedServer});
        QVERIFY(start.waitForFinished(60000));
        const QString output = QString::fromUtf8(start.readAll());
        QVERIFY2(output.startsWith(QStringLiteral("An interrupted update to v01.14 was completed")),
                 qPrintable(output));
        QStringList files = ProgramFiles(m_install);
        // Removes the tool copy's own entry, so the rest must equal Updated exactly.
        files.removeIf([](const QString& f) { return f.startsWith(QLatin1String("vxgtool=")); });
        QCOMPARE(files, Updated);
    }
};

} // namespace tst_UpdateAttacks

VXG_TEST_GUILESS_MAIN(tst_UpdateAttacks::tst_UpdateAttacks)
#include "tst_UpdateAttacks.moc"
