// The update check in windows: the start-up question with its "Don't ask
// again" box, the rich-text download question and Cancel in the progress window.
#include "TestRegistry.h"
#include "UpdateFixture.h"

#include "MessageBoxCloser.h"
#include "selfupdate/UpdateCheck.h"
#include "selfupdate/UpdateSettings.h"
#include "selfupdate/gui/StartupUpdateCheck.h"
#include "selfupdate/gui/UpdateQuestions.h"

#include <QCheckBox>
#include <QProgressDialog>
#include <QSettings>
#include <QtTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_UpdateGui {

namespace {
// Same list path and entry as the end-to-end tests.
const QByteArray ListPath = "/software/lastversions.txt";
const QByteArray NewerList = "VXG_EDITOR=v01.14,01/01/2014,vxg114.zip;\r\n";
// The start-up question text; each test that asks expects it as the first message box.
const QString Question = QStringLiteral("Check for program updates ?");
} // namespace

// QSettings are redirected to a temporary folder and cleared before each test. A fresh loopback
// server answers the start-up check. MessageBoxCloser answers each message box with the buttons it
// was given, in order, and records the box texts.
class tst_UpdateGui : public QObject {
    Q_OBJECT

    QTemporaryDir m_settingsDir;
    SigningKey m_key;
    std::unique_ptr<LoopbackHttpServer> m_server;

    // Command-line options that point the start-up check at the loopback server, with the test's
    // public key in base64.
    QStringList serverArgs() const {
        return {QStringLiteral("--update-server"), m_server->urlText(), QStringLiteral("--update-key"),
                QString::fromLatin1(m_key.PublicKey().toBase64())};
    }
    void publishList(const QByteArray& entries) {
        // The list describes the bytes "not published" as its archive, and no archive is served,
        // so these tests end before any install.
        const QByteArray list = DatedList(entries, {{"vxg114.zip", "not published"}});
        m_server->Serve(ListPath, list);
        m_server->Serve(ListPath + ".sig", m_key.Sign(list));
    }

  private slots:
    void initTestCase() {
        QCoreApplication::setOrganizationName(QStringLiteral("vxg-tests"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_UpdateGui"));
        // The settings path is a temporary folder, so "Don't ask again" and the stored server and
        // key never reach the user's real settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
    }
    void init() {
        // Clearing before each test keeps a stored "Don't ask again" from hiding the question in
        // the next test.
        QSettings().clear();
        m_server = std::make_unique<LoopbackHttpServer>();
        QVERIFY(m_server->listening());
    }
    void cleanup() { m_server.reset(); }

    // "-nocheck" and a file path each suppress the question and are left in place. The
    // update-server option and its value are taken out, leaving the path, which still suppresses
    // the question.
    void argumentsSkipTheQuestion_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("-nocheck") << QStringList{"-nocheck"} << QStringList{"-nocheck"};
        QTest::newRow("a path") << QStringList{"theme.vxg"} << QStringList{"theme.vxg"};
        QTest::newRow("server option taken out")
            << QStringList{"--update-server", "https://h", "theme.vxg"} << QStringList{"theme.vxg"};
    }
    void argumentsSkipTheQuestion() {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, left);
        MessageBoxCloser closer;
        QVERIFY(!StartupUpdateCheck::Run(arguments, QStringLiteral("VXG_EDITOR"), QStringLiteral("v01.13")));
        QCOMPARE(arguments, left);
        QVERIFY(closer.texts.isEmpty());
        // Without the question no request reaches the server.
        QVERIFY(m_server->requests.isEmpty());
    }

    void answeringNoChecksNothing() {
        // Answering No to the start-up question stops the check before any download.
        MessageBoxCloser closer({QMessageBox::No});
        QStringList args = serverArgs();
        QVERIFY(!StartupUpdateCheck::Run(args, QStringLiteral("VXG_EDITOR"), QStringLiteral("v01.13")));
        QCOMPARE(closer.texts, QStringList{Question});
        QVERIFY(m_server->requests.isEmpty());
    }

    void dontAskAgainIsRemembered() {
        MessageBoxCloser closer({QMessageBox::No});
        // Runs while the question is open: it checks the "Don't ask again" box and ticks it before
        // the closer answers No.
        closer.whileShown = [] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box && box->checkBox());
            QCOMPARE(box->checkBox()->text(), QStringLiteral("Don't ask again"));
            box->checkBox()->setChecked(true);
        };
        QVERIFY(!StartupUpdateCheck::Ask());
        QCOMPARE(closer.texts.size(), 1);
        // The ticked box is stored as false under AskKey.
        QCOMPARE(QSettings().value(StartupUpdateCheck::AskKey).toBool(), false);
        // With the stored flag, Ask returns false without showing any window.
        QVERIFY(!StartupUpdateCheck::Ask());
        QCOMPARE(closer.texts.size(), 1); // no second question
    }

    void upToDateAfterYes() {
        publishList(NewerList);
        MessageBoxCloser closer({QMessageBox::Yes});
        QStringList args = serverArgs();
        // The current version equals the list's v01.14, so after Yes the only other window says
        // the program is up to date.
        QVERIFY(!StartupUpdateCheck::Run(args, QStringLiteral("VXG_EDITOR"), QStringLiteral("v01.14")));
        QCOMPARE(closer.texts, (QStringList{Question, QStringLiteral("Your program is up to date")}));
    }

    void serverAndKeyFromSettings() {
        publishList(NewerList);
        // No server options are passed; the server and key come from the settings instead.
        QSettings().setValue(StartupUpdateCheck::ServerKey, m_server->urlText());
        QSettings().setValue(StartupUpdateCheck::KeyKey, QString::fromLatin1(m_key.PublicKey().toBase64()));
        MessageBoxCloser closer({QMessageBox::Yes});
        QStringList args{QString()}; // an empty first argument asks as well
        QVERIFY(!StartupUpdateCheck::Run(args, QStringLiteral("VXG_EDITOR"), QStringLiteral("v01.14")));
        QCOMPARE(closer.texts, (QStringList{Question, QStringLiteral("Your program is up to date")}));
    }

    void downloadQuestionIsRichText() {
        publishList(NewerList);
        // Yes to the start-up question and No to the download question, so texts[1] is the
        // download question.
        MessageBoxCloser closer({QMessageBox::Yes, QMessageBox::No});
        Qt::TextFormat format = Qt::AutoText;
        // Records the text format of each open box, so after the run it holds the format of the
        // last one, the download question.
        closer.whileShown = [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                format = box->textFormat();
        };
        QStringList args = serverArgs();
        QVERIFY(!StartupUpdateCheck::Run(args, QStringLiteral("VXG_EDITOR"), QStringLiteral("v01.13")));
        QCOMPARE(closer.texts.size(), 2);
        QCOMPARE(closer.texts[1],
                 UpdateQuestions::DownloadQuestion(QStringLiteral("VXG_EDITOR"), QStringLiteral("v01.14"),
                                                   QStringLiteral("01/01/2014")));
        QCOMPARE(format, Qt::RichText);
        for (const char* part :
             {"<b>", "New version present !", "Program filename", ": VXG_EDITOR", "Version", ": v01.14",
              "Release date", ": 01/01/2014", "Would you download the new file ?"})
            QVERIFY2(closer.texts[1].contains(QLatin1String(part)), part);
        QVERIFY(!m_server->requests.contains("/software/vxg114.zip"));
    }

    void untrustedServerIsRefused() {
        MessageBoxCloser closer({QMessageBox::Yes});
        QStringList args{QStringLiteral("--update-server"), QStringLiteral("http://updates.example.org")};
        QVERIFY(!StartupUpdateCheck::Run(args, QStringLiteral("VXG_EDITOR"), QStringLiteral("v01.13")));
        QCOMPARE(closer.texts.size(), 2);
        QVERIFY(closer.texts[1].contains(QStringLiteral("https://")));
    }

    // The editor's start finishes an install that was interrupted, and says so
    // in a window before anything else.
    void startRepairsAnInterruptedInstall() {
        QTemporaryDir dir;
        const QByteArray zip = MakeZip({{"vxg-editor", "new program"}, {"readme.txt", "new readme"}});
        const QByteArray list = DatedList(NewerList, {{"vxg114.zip", zip}});
        m_server->Serve(ListPath, list);
        m_server->Serve(ListPath + ".sig", m_key.Sign(list));
        m_server->Serve("/software/vxg114.zip", zip);
        m_server->Serve("/software/vxg114.zip.sig", m_key.Sign(zip));
        UpdateSettings s;
        s.name = QStringLiteral("VXG_EDITOR");
        s.version = QStringLiteral("v01.13");
        s.server = m_server->url();
        s.publicKey = m_key.PublicKey();
        s.installDir = dir.path();
        // Crashes when the first file is replaced, leaving the install half done, so Run returns
        // Failed.
        s.faultHook = [](int replaced) { return replaced == 1 ? InstallFault::Crash : InstallFault::None; };
        RecordingUi ui;
        QCOMPARE(UpdateCheck(s, ui).Run(), UpdateOutcome::Failed);
        MessageBoxCloser closer;
        // RepairInstall finishes the install from what was left in the folder and reports it in
        // one window.
        StartupUpdateCheck::RepairInstall(dir.path());
        QCOMPARE(closer.texts, QStringList{QStringLiteral("An interrupted update to v01.14 was completed")});
        QFile readme(dir.filePath(QStringLiteral("readme.txt")));
        QVERIFY(readme.open(QIODevice::ReadOnly));
        QCOMPARE(readme.readAll(), QByteArray("new readme"));
        // A second repair finds nothing to finish and shows no window.
        StartupUpdateCheck::RepairInstall(dir.path()); // the next start has nothing to say
        QCOMPARE(closer.texts.size(), 1);
    }

    void cancelStopsTheTransfer() {
        // The list request gets no answer, so the download stays open until it is cancelled.
        m_server->Silent(ListPath);
        MessageBoxCloser closer({QMessageBox::Yes});
        bool cancelled = false;
        QTimer poll;
        // Every 20 ms, looks for a visible progress window, checks that its label starts with
        // "read : ", and cancels it.
        connect(&poll, &QTimer::timeout, this, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* progress = qobject_cast<QProgressDialog*>(w); progress && progress->isVisible()) {
                    QVERIFY(progress->labelText().startsWith(QStringLiteral("read : ")));
                    progress->cancel();
                    cancelled = true;
                }
        });
        poll.start(20);
        QStringList args = serverArgs();
        QVERIFY(!StartupUpdateCheck::Run(args, QStringLiteral("VXG_EDITOR"), QStringLiteral("v01.13")));
        QVERIFY(cancelled);
        // A cancelled transfer is reported as a failed download of the list.
        QCOMPARE(closer.texts,
                 (QStringList{Question, QStringLiteral("Download of %1%2 failed")
                                            .arg(m_server->urlText(), QString::fromLatin1(ListPath))}));
    }
};

} // namespace tst_UpdateGui

VXG_TEST_MAIN(tst_UpdateGui::tst_UpdateGui)
#include "tst_UpdateGui.moc"
