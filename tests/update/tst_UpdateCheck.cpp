// The update check end to end against a server on loopback: the version
// list, signatures, the archive checks and the install with its restore.
#include "TestRegistry.h"
#include "UpdateFixture.h"

#include "selfupdate/InstallJournal.h"
#include "selfupdate/UpdateArchive.h"
#include "selfupdate/UpdateCheck.h"
#include "selfupdate/UpdateSettings.h"
#include "selfupdate/VersionList.h"

#include <QtTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_UpdateCheck {

namespace {
// Path of the version list on the loopback server. Its signature is served at the same path plus
// ".sig", both by publish and by the signature tests that serve it by hand.
const QByteArray ListPath = "/software/lastversions.txt";
const QByteArray NewerList = "VXG_EDITOR=v01.14,01/01/2014,vxg114.zip;\r\n";
} // namespace

// Every slot runs against a fresh loopback server and a fresh temporary program folder made in
// init(). The helpers serve signed files and build the settings the check runs with. RecordingUi
// stands in for the windows: its answer and cancel fields steer the run, and its questions,
// messages and details record what the check said.
class tst_UpdateCheck : public QObject {
    Q_OBJECT

    SigningKey m_key;
    // Recreated for each test in init() and dropped in cleanup(), so served paths and recorded
    // requests never carry over from one test to the next.
    std::unique_ptr<LoopbackHttpServer> m_server;
    std::unique_ptr<QTemporaryDir> m_root; // holds the program folder and what lies beside it
    // The "app" sub-folder of m_root. Keeping it one level down lets
    // unsafeEntriesRefuseTheWholeUpdate snapshot the parent and show that nothing was written
    // beside the program folder.
    std::unique_ptr<QDir> m_install;

    // Kept so that describeArchive can republish the same entries when only the archive changes.
    QByteArray m_list;    // the entries of the published list
    QByteArray m_archive; // the archive vxg114.zip the list describes

    // Publishes a file with its signature by `key` (none when null).
    void publish(const QByteArray& path, const QByteArray& body, const SigningKey* key) {
        // With a null key no ".sig" path is served, so the file is unsigned and the check must
        // refuse it.
        m_server->Serve(path, body);
        if (key)
            m_server->Serve(path + ".sig", key->Sign(body));
    }
    // The list as make-update writes it: dated, describing vxg114.zip.
    void republishList() {
        // Until an archive has been set, the list describes the bytes "not published". A list
        // published on its own therefore still names vxg114.zip, but nothing served can match it.
        const QByteArray archive = m_archive.isEmpty() ? QByteArray("not published") : m_archive;
        publish(ListPath, DatedList(m_list, {{"vxg114.zip", archive}}), &m_key);
    }
    // Remembers the entries so that later calls to describeArchive republish this same list.
    void publishList(const QByteArray& list) {
        m_list = list;
        republishList();
    }
    // Changes only what the list says about the archive and does not serve the archive.
    // badArchiveSignatureIsRefused relies on this to serve the archive under a signature of its
    // own choosing.
    void describeArchive(const QByteArray& zip) {
        m_archive = zip;
        republishList();
    }
    // Serves the archive signed with m_key, then republishes the list so that list and archive
    // agree. Call it after publishList, or the list will describe this archive with no entries.
    void publishArchive(const QByteArray& zip) {
        publish("/software/vxg114.zip", zip, &m_key);
        describeArchive(zip);
    }

    // The default v01.13 is one below NewerList's v01.14, so a default run is offered the update.
    // Tests change single fields of the returned copy, such as restart, executable or installDir.
    UpdateSettings settings(const QString& version = QStringLiteral("v01.13")) const {
        UpdateSettings s;
        s.name = QStringLiteral("VXG_EDITOR");
        s.version = version;
        s.server = m_server->url();
        s.publicKey = m_key.PublicKey();
        s.installDir = m_install->absolutePath();
        s.executable = QStringLiteral("vxg-editor");
        // downloadFailures overrides this, using 300 ms for a time-out and 20 s for everything
        // else.
        s.timeoutMs = 5000;
        return s;
    }
    // Each call builds a new UpdateCheck, so no state from an earlier run is carried over.
    UpdateOutcome run(RecordingUi& ui, const UpdateSettings& s) { return UpdateCheck(s, ui).Run(); }
    void writeInstalled(const QString& name, const QByteArray& data) {
        // Creates the parent folders first, so names with sub-folders can be written. For a plain
        // name, QFileInfo(name).path() is "." and the call has nothing to create.
        QDir(m_install->absolutePath()).mkpath(QFileInfo(name).path());
        QFile file(m_install->filePath(name));
        // A failing QVERIFY here records the failure and returns only from this helper; the
        // calling test goes on.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
    QByteArray installed(const QString& name) const {
        QFile file(m_install->filePath(name));
        // "<missing>" lets a comparison tell an absent file apart from an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

  private slots:
    // Runs before each test: a new server, cleared list and archive bytes, and a new temporary
    // root holding an empty "app" folder.
    void init() {
        m_server = std::make_unique<LoopbackHttpServer>();
        QVERIFY(m_server->listening());
        m_list.clear();
        m_archive.clear();
        m_root = std::make_unique<QTemporaryDir>();
        QVERIFY(m_root->isValid());
        QVERIFY(QDir(m_root->path()).mkdir(QStringLiteral("app")));
        m_install = std::make_unique<QDir>(m_root->filePath(QStringLiteral("app")));
    }
    // The server goes first. m_install is dropped before m_root, whose QTemporaryDir deletes the
    // whole tree when it is destroyed.
    void cleanup() {
        m_server.reset();
        m_install.reset();
        m_root.reset();
    }

    // The rows show a byte-wise comparison rather than a numeric one: the first differing byte
    // decides, and when one string is a prefix of the other, the longer string is newer.
    void isNewerVersion_data() {
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::addColumn<bool>("newer");
        QTest::newRow("next release") << QByteArray("v01.14") << QByteArray("v01.13") << true;
        QTest::newRow("same") << QByteArray("v01.13") << QByteArray("v01.13") << false;
        QTest::newRow("older") << QByteArray("v01.12") << QByteArray("v01.13") << false;
        // At index 0, 'w' is greater than 'v', so the rest of the string is never compared.
        QTest::newRow("first character decides a tie")
            << QByteArray("w01.13") << QByteArray("v01.13") << true;
        QTest::newRow("tie the other way") << QByteArray("v01.13") << QByteArray("w01.13") << false;
        QTest::newRow("major step") << QByteArray("v02.00") << QByteArray("v01.99") << true;
        // At index 1, '1' is greater than '0', so "v1.9" counts as newer than "v01.13", although
        // 1.9 < 1.13 as numbers.
        QTest::newRow("byte order, not numbers") << QByteArray("v1.9") << QByteArray("v01.13") << true;
        // The shared prefix "v01.13" is equal, so the extra ".1" makes the first string newer.
        QTest::newRow("longer after prefix") << QByteArray("v01.13.1") << QByteArray("v01.13") << true;
        QTest::newRow("prefix sorts first") << QByteArray("v01.13") << QByteArray("v01.13.1") << false;
        // After the first byte, a high byte compares as unsigned, so it ranks above 'z'.
        QTest::newRow("tail bytes unsigned") << QByteArray("v\xe9") << QByteArray("vz") << true;
        // In the first position the same kind of high byte compares as signed, so it ranks below
        // 'v' and the result is not newer.
        QTest::newRow("first byte signed") << QByteArray("\xe9"
                                                         "01")
                                           << QByteArray("v01") << false;
        // Two empty versions are equal, so neither is newer.
        QTest::newRow("both empty") << QByteArray() << QByteArray() << false;
    }
    void isNewerVersion() {
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        QFETCH(bool, newer);
        QCOMPARE(VersionList::IsNewerVersion(a, b), newer);
    }

    // Each expected value joins version, date and file with single spaces; an empty value means
    // FindEntry found nothing.
    void findEntry_data() {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QByteArray>("expected"); // "VERSION DATE FILE" or empty for none
        QTest::newRow("one line") << NewerList << QByteArray("v01.14 01/01/2014 vxg114.zip");
        QTest::newRow("among others") << QByteArray("OTHER=v9,d,o.zip;\nVXG_EDITOR=v01.14,d2,e.zip;\n")
                                      << QByteArray("v01.14 d2 e.zip");
        // When the name occurs twice, only the first entry is returned.
        QTest::newRow("first entry decides")
            << QByteArray("VXG_EDITOR=v1,d,a.zip;\nVXG_EDITOR=v2,d,b.zip;") << QByteArray("v1 d a.zip");
        // Carriage returns, line feeds and tabs around the name and the fields are skipped.
        QTest::newRow("tabs and breaks between fields")
            << QByteArray("\r\n\tVXG_EDITOR=\tv01.14,\r\n01/01/2014,\tvxg114.zip")
            << QByteArray("v01.14 01/01/2014 vxg114.zip");
        // The expected result shows the empty date field being passed over: "vxg.zip;" becomes the
        // date, and the tokens of the next entry fill the file field.
        QTest::newRow("missing field takes the next tokens")
            << QByteArray("VXG_EDITOR=v01.14,,vxg.zip;\nX=1,2,3;") << QByteArray("v01.14 vxg.zip; X=1,2,3");
        QTest::newRow("no entry") << QByteArray("OTHER=v1,d,o.zip;") << QByteArray();
        // The match is case-sensitive, so a lower-case name finds no entry.
        QTest::newRow("name must match exactly") << QByteArray("vxg_editor=v9,d,o.zip;") << QByteArray();
        // A list that ends before the file field yields no entry at all, not a partial one.
        QTest::newRow("cut short") << QByteArray("VXG_EDITOR=v01.14,d") << QByteArray();
        QTest::newRow("empty") << QByteArray() << QByteArray();
    }
    void findEntry() {
        QFETCH(QByteArray, list);
        QFETCH(QByteArray, expected);
        const auto entry = VersionList::FindEntry(list, "VXG_EDITOR");
        // FindEntry returns something testable for presence. The test joins its three fields with
        // spaces, or compares an empty QByteArray when nothing was found.
        QCOMPARE(entry ? entry->version + ' ' + entry->date + ' ' + entry->file : QByteArray(), expected);
    }

    // Only characters in the given set are escaped: the blank becomes %20 and the tab %09, while
    // '%' is not in the set and stays as it is. SoftwareUrl keeps the server's own path "/mirror/"
    // and appends "software/" and the file name.
    void escapeUrlChars() {
        QCOMPARE(UpdateCheck::EscapeUrlChars(QStringLiteral("a b\tc%d"), QStringLiteral(" \t")),
                 QStringLiteral("a%20b%09c%d"));
        QCOMPARE(
            UpdateCheck::SoftwareUrl(QUrl(QStringLiteral("https://h/mirror/")), QStringLiteral("new v.zip"))
                .toString(QUrl::FullyEncoded),
            QStringLiteral("https://h/mirror/software/new%20v.zip"));
    }

    void allowedUrls_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://updates.example.org" << true;
        QTest::newRow("plain http elsewhere") << "http://updates.example.org" << false;
        QTest::newRow("http loopback") << "http://127.0.0.1:8080" << true;
        QTest::newRow("http localhost") << "http://localhost" << true;
        QTest::newRow("http ipv6 loopback") << "http://[::1]:80" << true;
        QTest::newRow("ftp") << "ftp://updates.example.org" << false;
        QTest::newRow("user info") << "https://user:pw@updates.example.org" << false;
        QTest::newRow("no host") << "https://" << false;
    }
    void allowedUrls() {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        QCOMPARE(UpdateSettings::IsAllowedUrl(QUrl(url)), allowed);
    }

    // The built-in server must use https, and the built-in public key must be exactly 32 bytes.
    void defaultsAreSafe() {
        QVERIFY(UpdateSettings::DefaultServer().scheme() == QLatin1String("https"));
        QCOMPARE(UpdateSettings::DefaultPublicKey().size(), 32);
    }

    // The rows accept only relative paths made of non-empty parts joined by '/'. A leading '/', a
    // drive letter, a backslash, a "." or ".." part, a part of dots with a blank, an empty part, a
    // control character or an empty name makes the name unsafe.
    void entryNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("safe");
        QTest::newRow("plain") << "vxg-editor" << true;
        QTest::newRow("sub-folder") << "plugins/imageformats/libq.so" << true;
        QTest::newRow("parent") << "../x" << false;
        QTest::newRow("parent inside") << "a/../../x" << false;
        QTest::newRow("absolute") << "/x" << false;
        QTest::newRow("drive letter") << "C:\\x" << false;
        QTest::newRow("drive letter slash") << "C:/x" << false;
        QTest::newRow("backslash parent") << "..\\x" << false;
        QTest::newRow("backslash inside") << "a\\b" << false;
        QTest::newRow("dot part") << "./x" << false;
        QTest::newRow("trailing dots") << ".. ./x" << false;
        QTest::newRow("empty part") << "a//b" << false;
        QTest::newRow("control character") << QString("a\nb") << false;
        QTest::newRow("empty") << "" << false;
    }
    void entryNames() {
        QFETCH(QString, name);
        QFETCH(bool, safe);
        QCOMPARE(UpdateArchive::IsSafeEntryName(name), safe);
    }

    // A full install that answers Yes. It replaces two files and adds a folder with a plugin, then
    // checks the .OLD backups before and after InstallJournal::Repair runs.
    void newerVersionIsInstalled() {
        writeInstalled(QStringLiteral("vxg-editor"), "old program");
        writeInstalled(QStringLiteral("vxg-editor.OLD"), "older program");
        writeInstalled(QStringLiteral("readme.txt"), "old readme");
        // The old program is made executable for its owner. The archive's vxg-editor entry gives
        // no mode, yet the end of this test still expects the installed program to be executable.
        QFile::setPermissions(m_install->filePath(QStringLiteral("vxg-editor")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        publishList(NewerList);
        // "plugins/" with no data is a folder entry. The plugin's mode S_IFREG | 0755 asks for a
        // regular file that can be executed.
        publishArchive(MakeZip({{"vxg-editor", "new program"},
                                {"readme.txt", "new readme"},
                                {"plugins/", {}},
                                {"plugins/imageformats/libx.so", "plugin", S_IFREG | 0755}}));
        RecordingUi ui;
        QCOMPARE(run(ui, settings()), UpdateOutcome::Updated);
        // The one question asked names the program, the new version and the date, taken from the
        // list entry.
        QCOMPARE(ui.questions, QStringList{QStringLiteral("VXG_EDITOR v01.14 01/01/2014")});
        // On failure, the message prints every message and detail so the cause can be seen.
        QVERIFY2(ui.messages.isEmpty(), qPrintable(ui.messages.join('|') + ui.details.join('|')));
        QCOMPARE(installed(QStringLiteral("vxg-editor")), QByteArray("new program"));
        // The previous backups stay until the new program has started once...
        QCOMPARE(installed(QStringLiteral("vxg-editor.OLD")), QByteArray("older program"));
        QCOMPARE(installed(QStringLiteral("readme.txt")), QByteArray("new readme"));
        QCOMPARE(installed(QStringLiteral("readme.txt.OLD")), QByteArray("<missing>"));
        // ...and its start turns the files it replaced into the backups.
        QVERIFY(InstallJournal::Repair(m_install->absolutePath()).text.isEmpty());
        QCOMPARE(installed(QStringLiteral("vxg-editor.OLD")), QByteArray("old program"));
        QCOMPARE(installed(QStringLiteral("readme.txt.OLD")), QByteArray("old readme"));
        QCOMPARE(installed(QStringLiteral("vxg-editor")), QByteArray("new program"));
        QCOMPARE(installed(QStringLiteral("plugins/imageformats/libx.so")), QByteArray("plugin"));
        QVERIFY(QFileInfo(m_install->filePath(QStringLiteral("vxg-editor"))).isExecutable());
        QVERIFY(
            QFileInfo(m_install->filePath(QStringLiteral("plugins/imageformats/libx.so"))).isExecutable());
        // readme.txt gets no mode in the archive and must not come out executable.
        QVERIFY(!QFileInfo(m_install->filePath(QStringLiteral("readme.txt"))).isExecutable());
    }

    void newProgramIsStartedWithNocheck() {
        // The installed "program" records its arguments, so the restart is seen without any real editor.
        const QString marker = m_root->filePath(QStringLiteral("started with"));
        // The marker lies in m_root, outside the program folder. printf '%s|' writes each argument
        // followed by '|', so "-nocheck|" proves exactly one argument was passed.
        const QByteArray script = "#!/bin/sh\nprintf '%s|' \"$@\" > '" + marker.toLocal8Bit() + "'\n";
        publishList(NewerList);
        publishArchive(MakeZip({{"vxg editor", script, S_IFREG | 0755}}));
        UpdateSettings s = settings();
        s.restart = true;
        // Existing comment aside: the blank in "vxg editor" also appears in the archive entry
        // name, so the program that starts is the one just installed.
        s.executable = QStringLiteral("vxg editor"); // a blank in the path needs no quoting
        RecordingUi ui;
        QCOMPARE(run(ui, s), UpdateOutcome::Updated);
        // The program starts on its own, after Run has returned, so the test polls for up to 20 s
        // until the marker has content.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(marker).size() > 0, 20000);
        QFile started(marker);
        QVERIFY(started.open(QIODevice::ReadOnly));
        QCOMPARE(started.readAll(), QByteArray("-nocheck|"));
    }

    // Answering No must end the run before anything is downloaded or written. The snapshot and the
    // request log show both.
    void answeringNoTouchesNothing() {
        writeInstalled(QStringLiteral("vxg-editor"), "old program");
        publishList(NewerList);
        publishArchive(MakeZip({{"vxg-editor", "new program"}}));
        const auto before = Snapshot(m_install->absolutePath());
        RecordingUi ui;
        ui.answer = false;
        QCOMPARE(run(ui, settings()), UpdateOutcome::Declined);
        QCOMPARE(ui.questions.size(), 1);
        QVERIFY(ui.messages.isEmpty());
        QCOMPARE(Snapshot(m_install->absolutePath()), before);
        // The archive is only fetched after the user has agreed.
        QVERIFY(!m_server->requests.contains("/software/vxg114.zip"));
    }

    // Both rows have a version that is not older than the list's v01.14, so IsNewerVersion is
    // false and the run reports UpToDate.
    void sameOrOlderIsUpToDate_data() {
        QTest::addColumn<QString>("version");
        QTest::newRow("same") << "v01.14";
        QTest::newRow("newer program") << "v01.15";
    }
    void sameOrOlderIsUpToDate() {
        QFETCH(QString, version);
        publishList(NewerList);
        RecordingUi ui;
        QCOMPARE(run(ui, settings(version)), UpdateOutcome::UpToDate);
        QCOMPARE(ui.messages, QStringList{QStringLiteral("Your program is up to date")});
        QVERIFY(ui.questions.isEmpty());
    }

    void listWithoutEntry() {
        // The list is signed and valid, but it holds no entry with the name VXG_EDITOR.
        publishList("OTHER_TOOL=v09.00,01/01/2020,other.zip;\n");
        RecordingUi ui;
        QCOMPARE(run(ui, settings()), UpdateOutcome::NoEntry);
        QCOMPARE(ui.messages, QStringList{QStringLiteral("No update found")});
    }

    // kind 0 serves no signature. kind 1 signs a different list. kind 2 signs with another key.
    // kind 3 cuts the signature to its first 63 bytes.
    void badListSignatureIsRefused_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("unsigned") << 0;
        QTest::newRow("tampered") << 1;
        QTest::newRow("another key") << 2;
        QTest::newRow("short signature") << 3;
    }
    void badListSignatureIsRefused() {
        QFETCH(int, kind);
        // A second SigningKey object, whose signatures are expected to fail against m_key's public
        // key.
        const SigningKey other;
        const QByteArray list = NewerList;
        // Served directly rather than through publish, so the list is not passed through DatedList
        // and has no ".sig" unless one of the kinds below adds it.
        m_server->Serve(ListPath, list);
        if (kind == 1)
            m_server->Serve(ListPath + ".sig", m_key.Sign("VXG_EDITOR=v01.13,01/01/2013,vxg113.zip;\r\n"));
        else if (kind == 2)
            m_server->Serve(ListPath + ".sig", other.Sign(list));
        else if (kind == 3)
            m_server->Serve(ListPath + ".sig", m_key.Sign(list).left(63));
        RecordingUi ui;
        // A list that fails verification stops the run before any question is asked.
        QCOMPARE(run(ui, settings()), UpdateOutcome::Failed);
        QVERIFY(ui.questions.isEmpty());
        QCOMPARE(ui.messages, QStringList{QStringLiteral("The signature of %1%2 does not verify")
                                              .arg(m_server->urlText(), QString::fromLatin1(ListPath))});
    }

    // Reuses the same four kinds of bad signature.
    void badArchiveSignatureIsRefused_data() { badListSignatureIsRefused_data(); }
    void badArchiveSignatureIsRefused() {
        QFETCH(int, kind);
        const SigningKey other;
        writeInstalled(QStringLiteral("vxg-editor"), "old program");
        const auto before = Snapshot(m_install->absolutePath());
        publishList(NewerList);
        const QByteArray zip = MakeZip({{"vxg-editor", "new program"}});
        const QByteArray path = "/software/vxg114.zip";
        // The archive is served unsigned and the list describes exactly these bytes, so only the
        // archive's signature is wrong. Each kind below then adds its own bad ".sig", or none for
        // kind 0.
        m_server->Serve(path, zip);
        describeArchive(zip);
        if (kind == 1)
            m_server->Serve(path + ".sig", m_key.Sign(MakeZip({{"vxg-editor", "other program"}})));
        else if (kind == 2)
            m_server->Serve(path + ".sig", other.Sign(zip));
        else if (kind == 3)
            m_server->Serve(path + ".sig", m_key.Sign(zip) + "x");
        RecordingUi ui;
        QCOMPARE(run(ui, settings()), UpdateOutcome::Failed);
        QCOMPARE(ui.messages, QStringList{QStringLiteral("The signature of %1%2 does not verify")
                                              .arg(m_server->urlText(), QString::fromLatin1(path))});
        // A rejected archive leaves the program folder exactly as it was.
        QCOMPARE(Snapshot(m_install->absolutePath()), before);
    }

    // The path rows repeat names IsSafeEntryName refuses. The last two keep a harmless name but
    // give a symbolic-link or character-device mode, which must also refuse the archive.
    void unsafeEntriesRefuseTheWholeUpdate_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<quint32>("mode");
        QTest::newRow("parent") << QByteArray("../x") << 0u;
        QTest::newRow("absolute") << QByteArray("/x") << 0u;
        QTest::newRow("drive letter") << QByteArray("C:\\x") << 0u;
        QTest::newRow("backslash parent") << QByteArray("..\\x") << 0u;
        QTest::newRow("symbolic link") << QByteArray("link") << quint32(S_IFLNK | 0777);
        QTest::newRow("device") << QByteArray("dev") << quint32(S_IFCHR | 0666);
    }
    void unsafeEntriesRefuseTheWholeUpdate() {
        QFETCH(QByteArray, name);
        QFETCH(quint32, mode);
        writeInstalled(QStringLiteral("vxg-editor"), "old program");
        const auto before = Snapshot(m_install->absolutePath());
        // A snapshot of m_root, the folder that holds "app". Comparing only its keys afterwards
        // shows that no new file appeared beside the program folder.
        const auto outside = Snapshot(QFileInfo(m_install->absolutePath()).path());
        publishList(NewerList);
        // The good entry comes first: it must not be written either.
        publishArchive(MakeZip({{"vxg-editor", "new program"}, {name, "/etc/passwd", mode}}));
        RecordingUi ui;
        QCOMPARE(run(ui, settings()), UpdateOutcome::Failed);
        // One bad entry refuses the whole archive.
        QCOMPARE(ui.messages, QStringList{QStringLiteral("The update archive is refused")});
        // The first detail must name the offending entry.
        QVERIFY2(ui.details.first().contains(QString::fromLatin1(name)), qPrintable(ui.details.first()));
        QCOMPARE(Snapshot(m_install->absolutePath()), before);
        QCOMPARE(Snapshot(QFileInfo(m_install->absolutePath()).path()).keys(), outside.keys());
    }

    void symbolicLinkInProgramFolderIsNotFollowed() {
        QTemporaryDir elsewhere;
        // Makes "plugins" inside the program folder a link to a folder elsewhere. Writing
        // plugins/x.so must fail rather than follow the link, and the target folder must stay
        // empty.
        QVERIFY(QFile::link(elsewhere.path(), m_install->filePath(QStringLiteral("plugins"))));
        publishList(NewerList);
        publishArchive(MakeZip({{"plugins/x.so", "plugin"}}));
        RecordingUi ui;
        QCOMPARE(run(ui, settings()), UpdateOutcome::Failed);
        QCOMPARE(ui.messages, QStringList{QStringLiteral("Error creating file : plugins/x.so")});
        QVERIFY(QDir(elsewhere.path()).isEmpty());
    }

    // "blocker" is a file, so "blocker/x" cannot be created. It is the last entry, so the replaced
    // program, the added file and the new folder must all be undone, leaving the snapshot as it
    // was.
    void failingEntryRestoresWhatWasReplaced() {
        writeInstalled(QStringLiteral("vxg-editor"), "old program");
        writeInstalled(QStringLiteral("blocker"), "a file where the archive wants a folder");
        const auto before = Snapshot(m_install->absolutePath());
        publishList(NewerList);
        publishArchive(MakeZip({{"vxg-editor", "new program"},
                                {"added.txt", "new file"},
                                {"newdir/inner.txt", "new file in a new folder"},
                                {"blocker/x", "cannot be written"}}));
        RecordingUi ui;
        UpdateSettings s = settings();
        s.restart = true; // nothing may restart after a failure
        // restart is on but the executable does not exist. With a failed outcome nothing is
        // expected to start.
        s.executable = QStringLiteral("no-such-program");
        QCOMPARE(run(ui, s), UpdateOutcome::Failed);
        QCOMPARE(ui.messages, QStringList{QStringLiteral("Error creating file : blocker/x")});
        QCOMPARE(Snapshot(m_install->absolutePath()), before);
    }

    void programFolderNotWritable() {
        publishList(NewerList);
        publishArchive(MakeZip({{"vxg-editor", "new program"}}));
        QVERIFY(QDir(m_install->absolutePath()).mkdir(QStringLiteral("locked")));
        // Read and enter only, without write. The probe below finds out whether this user is held
        // to that.
        QFile::setPermissions(m_install->filePath(QStringLiteral("locked")),
                              QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // If a temporary file can still be created, as for a user who bypasses permissions, the
        // test cannot make the folder unwritable and is skipped.
        if (QTemporaryFile(m_install->filePath(QStringLiteral("locked/probe-XXXXXX"))).open())
            QSKIP("this user writes into read-only folders");
        UpdateSettings s = settings();
        s.installDir = m_install->filePath(QStringLiteral("locked"));
        RecordingUi ui;
        QCOMPARE(run(ui, s), UpdateOutcome::Failed);
        QCOMPARE(ui.messages.size(), 1);
        QVERIFY(ui.messages.first().contains(QStringLiteral("is not writable")));
        // The folder is found unwritable before the archive is fetched.
        QVERIFY(!m_server->requests.contains("/software/vxg114.zip"));
    }

    void unusableFileNameInList() {
        // The list is signed and the entry is found, but its file name steps out of the software
        // folder, so the run fails before any download.
        publishList("VXG_EDITOR=v01.14,01/01/2014,../../evil.zip;");
        RecordingUi ui;
        QCOMPARE(run(ui, settings()), UpdateOutcome::Failed);
        QCOMPARE(ui.messages,
                 QStringList{QStringLiteral("The version list names an unusable file : ../../evil.zip")});
    }

    // kind 0 removes the path (404). kind 1 leaves it silent under a short time-out. kind 2
    // answers 500 with a body. kind 3 serves an empty body. kind 4 leaves the list silent while
    // the UI cancels.
    void downloadFailures_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("failing");
        QTest::newRow("list 404") << 0 << ListPath;
        QTest::newRow("list time-out") << 1 << ListPath;
        QTest::newRow("list 500 with a body") << 2 << ListPath;
        QTest::newRow("list empty") << 3 << ListPath;
        QTest::newRow("archive 404") << 0 << QByteArray("/software/vxg114.zip");
        QTest::newRow("archive time-out") << 1 << QByteArray("/software/vxg114.zip");
        QTest::newRow("cancelled") << 4 << ListPath;
    }
    void downloadFailures() {
        QFETCH(int, kind);
        QFETCH(QByteArray, failing);
        writeInstalled(QStringLiteral("vxg-editor"), "old program");
        const auto before = Snapshot(m_install->absolutePath());
        publishList(NewerList);
        publishArchive(MakeZip({{"vxg-editor", "new program"}}));
        if (kind == 0)
            m_server->Remove(failing);
        else if (kind == 1 || kind == 4)
            m_server->Silent(failing);
        else if (kind == 2)
            m_server->Serve(failing, "Internal error", 500);
        else
            m_server->Serve(failing, "");
        UpdateSettings s = settings();
        // With 300 ms, kind 1 fails by time-out. The 20 s for the others keeps kind 4's silence
        // from timing out, so its failure comes from the cancel.
        s.timeoutMs = kind == 1 ? 300 : 20000;
        RecordingUi ui;
        ui.cancel = kind == 4;
        QCOMPARE(run(ui, s), UpdateOutcome::Failed);
        // Every kind of failure gives this same message, naming the server and the failing path.
        QCOMPARE(ui.messages, QStringList{QStringLiteral("Download of %1%2 failed")
                                              .arg(m_server->urlText(), QString::fromLatin1(failing))});
        // Whichever download fails, the program folder stays unchanged.
        QCOMPARE(Snapshot(m_install->absolutePath()), before);
    }

    // An error page is no file: a missing list or signature says "not found",
    // however large the page the server sends with it.
    void notFoundIsSaid_data() {
        // maxListBytes is 1024 below, so the 4096-byte page is larger than any list may be. The
        // detail must still report the 404, not the size.
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("a page larger than the list may be") << QByteArray(4096, 'x');
        QTest::newRow("a small page") << QByteArray("Not Found");
        QTest::newRow("no page") << QByteArray();
    }
    void notFoundIsSaid() {
        QFETCH(QByteArray, body);
        publishList(NewerList);
        // Replaces the list served by publishList with a 404 response; the list's ".sig" is still
        // served.
        m_server->Serve(ListPath, body, 404);
        UpdateSettings s = settings();
        s.maxListBytes = 1024;
        RecordingUi ui;
        QCOMPARE(run(ui, s), UpdateOutcome::Failed);
        QVERIFY2(ui.details.value(0).contains(QStringLiteral("not found (HTTP 404)")),
                 qPrintable(ui.details.join('|')));
        QVERIFY(!ui.details.value(0).contains(QStringLiteral("larger")));
    }

    void overSizedDownloadIsRefused() {
        // The 4096 newlines push the signed list past the 1024-byte limit set below.
        publishList(NewerList + QByteArray(4096, '\n'));
        UpdateSettings s = settings();
        s.maxListBytes = 1024;
        RecordingUi ui;
        QCOMPARE(run(ui, s), UpdateOutcome::Failed);
        QVERIFY(ui.details.first().contains(QStringLiteral("larger")));
    }

    // Runs vxgtool's update-check against the loopback server. The expected exit codes are: 0 when
    // the update is declined without --yes; 0 when it installs with --yes; 1 when the list
    // signature fails; 2 for a plain-http server outside loopback.
    void cliUpdateCheck() {
        publishList(NewerList);
        publishArchive(MakeZip({{"vxg-editor", "new program"}}));
        const QString key = QString::fromLatin1(m_key.PublicKey().toBase64());
        const QStringList common{QStringLiteral("update-check"),
                                 QStringLiteral("--server"),
                                 m_server->urlText(),
                                 QStringLiteral("--key"),
                                 key,
                                 QStringLiteral("--install-dir"),
                                 m_install->absolutePath()};
        QByteArray out;
        QCOMPARE(runTool(common, out), 0); // declined without --yes
        QVERIFY2(out.contains("New version present ! VXG_EDITOR v01.14"), out.constData());
        // The program folder starts empty, so a declined run leaves no vxg-editor in it.
        QVERIFY(!QFile::exists(m_install->filePath(QStringLiteral("vxg-editor"))));
        QCOMPARE(runTool(common + QStringList{QStringLiteral("--yes")}, out), 0);
        QCOMPARE(installed(QStringLiteral("vxg-editor")), QByteArray("new program"));
        // Re-signs the list with a new key, so the public key passed by --key no longer verifies
        // it.
        m_server->Serve(ListPath + ".sig", SigningKey().Sign(NewerList));
        QCOMPARE(runTool(common, out), 1);
        QVERIFY2(out.contains("does not verify"), out.constData());
        QCOMPARE(runTool({QStringLiteral("update-check"), QStringLiteral("--server"),
                          QStringLiteral("http://example.org")},
                         out),
                 2);
    }

  private:
    // Runs vxgtool while this thread's event loop keeps the server answering.
    int runTool(const QStringList& args, QByteArray& output) {
        // The server answers from this thread, so the tool is waited for in an event loop rather
        // than by blocking.
        QProcess tool;
        tool.setProcessChannelMode(QProcess::MergedChannels);
        QEventLoop loop;
        connect(&tool, &QProcess::finished, &loop, &QEventLoop::quit);
        // Ends the wait after 60 s if the tool never finishes.
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        tool.start(QStringLiteral(VXGTOOL_PATH), args);
        if (!tool.waitForStarted())
            return -1;
        loop.exec();
        output = tool.readAll();
        // A tool that is still running after the wait, or that crashed, gives -1; otherwise its
        // exit code is returned.
        return tool.state() == QProcess::NotRunning && tool.exitStatus() == QProcess::NormalExit
                   ? tool.exitCode()
                   : -1;
    }
};

} // namespace tst_UpdateCheck

VXG_TEST_GUILESS_MAIN(tst_UpdateCheck::tst_UpdateCheck)
#include "tst_UpdateCheck.moc"
