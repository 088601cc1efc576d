// Names read from files (a lock's program, a raw data entry) on their way to
// a terminal: escape sequences must arrive as text, not act.
#include "TestRegistry.h"
#include "db/TerminalText.h"

#include <QTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_terminaltext {

class TestTerminalText : public QObject {
    Q_OBJECT
  private slots:
    void escapesControlCharacters_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "vxgtool"
                               << "vxgtool";
        QTest::newRow("window title sequence") << "evil\x1b]2;owned\x07"
                                               << "evil\\x1B]2;owned\\x07";
        QTest::newRow("line breaks") << "a\r\nb\tc"
                                     << "a\\x0D\\x0Ab\\x09c";
        QTest::newRow("DEL and C1") << QString("x") + QChar(0x7F) + QChar(0x9B) + "y"
                                    << "x\\x7F\\x9By";
        QTest::newRow("folder separator of an entry name") << "sounds\\beep.raw"
                                                           << "sounds\\beep.raw";
        QTest::newRow("letters beyond ASCII") << QString::fromUtf8("Strasse \xc3\x9f \xf0\x9f\x98\x80")
                                              << QString::fromUtf8("Strasse \xc3\x9f \xf0\x9f\x98\x80");
    }
    void escapesControlCharacters() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(TerminalText::Escaped(text), shown);
    }
};

} // namespace tst_terminaltext

VXG_TEST_GUILESS_MAIN(tst_terminaltext::TestTerminalText)
#include "tst_terminaltext.moc"
