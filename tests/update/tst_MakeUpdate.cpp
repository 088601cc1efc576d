// scripts/make-update: what a maker publishes verifies in the editor.
#include "TestRegistry.h"
#include "UpdateFixture.h"

#include "selfupdate/UpdateSignature.h"
#include "selfupdate/VersionList.h"

#include <QStandardPaths>
#include <QtTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_MakeUpdate {

class tst_MakeUpdate : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Runs the make-update script through bash with m_dir as the working directory, so relative
    // names such as key.pem and out are created inside the temporary folder. It returns -1 when
    // the script has not finished within 60 s, otherwise its exit code. Standard output is read
    // only when out is given.
    int script(const QStringList& args, QByteArray* out = nullptr) {
        QProcess p;
        p.setWorkingDirectory(m_dir.path());
        p.start(QStringLiteral("bash"),
                QStringList{QDir::cleanPath(QStringLiteral(VXG_FIXTURES "/../../scripts/make-update"))} +
                    args);
        if (!p.waitForFinished(60000))
            return -1;
        if (out)
            *out = p.readAllStandardOutput();
        return p.exitCode();
    }
    // Returns an empty array when the file is missing or unreadable, so a missing output shows up
    // as a failed comparison rather than an error here.
    QByteArray read(const QString& name) {
        QFile f(m_dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

  private slots:
    // QSKIP here skips every test of this class, not just one.
    void initTestCase() {
        if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
            QSKIP("openssl is not installed");
    }

    void signedFilesVerify() {
        QByteArray out;
        // With --new-key the script prints the new key on standard output, and DecodeKey must
        // accept exactly that text. `key` is then used below to verify each signature the script
        // makes later with key.pem.
        QCOMPARE(script({QStringLiteral("--new-key"), QStringLiteral("key.pem")}, &out), 0);
        QByteArray key;
        QString error;
        QVERIFY2(UpdateSignature::DecodeKey(QString::fromLatin1(out), key, error), qPrintable(error));
        // QtTest runs the slots in declaration order, so this key.pem is also still present in
        // m_dir for fieldsWithSeparatorsAreRefused.
        QCOMPARE(script({QStringLiteral("--new-key"), QStringLiteral("key.pem")}), 1); // never overwrites

        QFile zip(m_dir.filePath(QStringLiteral("vxg114.zip")));
        QVERIFY(zip.open(QIODevice::WriteOnly));
        zip.write(MakeZip({{"vxg-editor", "new program"}}));
        zip.close();
        QFile list(m_dir.filePath(QStringLiteral("out/software/lastversions.txt")));
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("out/software")));
        QVERIFY(list.open(QIODevice::WriteOnly));
        // An existing list with CRLF lines: another program's entry must come through byte for
        // byte, and the older VXG_EDITOR entry must be replaced rather than kept beside the new
        // one.
        list.write("OTHER=v1,d,o.zip;\r\nVXG_EDITOR=v01.13,old,vxg113.zip;\r\n");
        list.close();

        // Positional arguments: key file, version, date, archive, output folder. The list is read
        // from and written back to out/software.
        QCOMPARE(script({QStringLiteral("key.pem"), QStringLiteral("v01.14"), QStringLiteral("01/01/2014"),
                         QStringLiteral("vxg114.zip"), QStringLiteral("out")}),
                 0);
        const QByteArray text = read(QStringLiteral("out/software/lastversions.txt"));
        const QByteArray archiveBytes = read(QStringLiteral("vxg114.zip"));
        // Splitting on '\n' keeps the '\r' at each line end and yields an empty last element after
        // the final CRLF, which is the fourth element counted below.
        const QList<QByteArray> lines = text.split('\n');
        QCOMPARE(lines.size(), 4); // the dates, the other program, ours, and the end
        QVERIFY2(lines[0].startsWith("#list=") && lines[0].endsWith(",lastversions.txt;\r"),
                 lines[0].constData());
        QCOMPARE(lines[1], QByteArray("OTHER=v1,d,o.zip;\r"));
        // The entry keeps the four plain fields, then appends "#archive=" with the archive's hex
        // SHA-256, its byte size and its file name. For a 200-byte archive that tail reads
        // ",200,vxg114.zip;\r".
        QCOMPARE(lines[2], "VXG_EDITOR=v01.14,01/01/2014,vxg114.zip;#archive=" +
                               QCryptographicHash::hash(archiveBytes, QCryptographicHash::Sha256).toHex() +
                               ',' + QByteArray::number(archiveBytes.size()) + ",vxg114.zip;\r");
        const auto entry = VersionList::FindEntry(text, "VXG_EDITOR");
        QVERIFY(entry && entry->version == "v01.14");
        QCOMPARE(entry->size, archiveBytes.size());
        // FindEntry hands back the raw hash, so it is compared with the binary digest, not the hex
        // text written in the line.
        QCOMPARE(entry->sha256, QCryptographicHash::hash(archiveBytes, QCryptographicHash::Sha256));
        const auto dates = VersionList::FindDates(text);
        QVERIFY(dates);
        // The issue time must be within ten minutes of now, and without --expires the expiry is
        // 180 days after the issue.
        QVERIFY(qAbs(dates->issued.secsTo(QDateTime::currentDateTimeUtc())) < 600);
        QCOMPARE(dates->issued.daysTo(dates->expires), 180);
        // Someone reading only the first four fields of each entry still finds the program's line.
        QVERIFY(VersionList::FindEntry(lines[2], "VXG_EDITOR")->file == "vxg114.zip");

        QVERIFY(
            UpdateSignature::Verify(text, read(QStringLiteral("out/software/lastversions.txt.sig")), key));

        // Again, with another expiry: the dates line is replaced, not added.
        QCOMPARE(script({QStringLiteral("--expires"), QStringLiteral("30"), QStringLiteral("key.pem"),
                         QStringLiteral("v01.14"), QStringLiteral("01/01/2014"), QStringLiteral("vxg114.zip"),
                         QStringLiteral("out")}),
                 0);
        const QByteArray again = read(QStringLiteral("out/software/lastversions.txt"));
        QCOMPARE(again.count("#list="), 1);
        QCOMPARE(again.count("VXG_EDITOR="), 1);
        QCOMPARE(VersionList::FindDates(again)->issued.daysTo(VersionList::FindDates(again)->expires), 30);
        QVERIFY(
            UpdateSignature::Verify(again, read(QStringLiteral("out/software/lastversions.txt.sig")), key));
        // The script also copies the archive into out/software with its own signature. One
        // appended byte must make that signature fail.
        const QByteArray archive = read(QStringLiteral("out/software/vxg114.zip"));
        QVERIFY(UpdateSignature::Verify(archive, read(QStringLiteral("out/software/vxg114.zip.sig")), key));
        QVERIFY(!UpdateSignature::Verify(archive + "x", read(QStringLiteral("out/software/vxg114.zip.sig")),
                                         key));
    }

    // A comma inside a field would split it in the comma-separated list, so "v1,5" must be
    // refused. The output folder must not even be created. The same holds for --expires values
    // that are zero, negative or not a number.
    void fieldsWithSeparatorsAreRefused() {
        QCOMPARE(script({QStringLiteral("key.pem"), QStringLiteral("v1,5"), QStringLiteral("d"),
                         QStringLiteral("vxg114.zip"), QStringLiteral("out2")}),
                 1);
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("out2"))));
        for (const char* days : {"0", "-5", "x"})
            QCOMPARE(script({QStringLiteral("--expires"), QLatin1String(days), QStringLiteral("key.pem"),
                             QStringLiteral("v1"), QStringLiteral("d"), QStringLiteral("vxg114.zip"),
                             QStringLiteral("out2")}),
                     1);
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("out2"))));
    }
};

} // namespace tst_MakeUpdate

VXG_TEST_GUILESS_MAIN(tst_MakeUpdate::tst_MakeUpdate)
#include "tst_MakeUpdate.moc"
