#include "catalog/FieldTables.h"
#include "catalog/FormatScanner.h"
#include "catalog/SectionTypes.h"
#include "catalog/SectionViewCodes.h"

#include <QtTest>

// The registered types, the lookup of a section's view and the version rule.
class TestSectionTypes : public QObject {
    Q_OBJECT

    static bool hasRow(const ViewParameter& type, const char* name) {
        for (const FieldDesc& f : type.fields())
            if (qstrcmp(f.name, name) == 0)
                return true;
        return false;
    }

private slots:
    void everyTypeHasALayout() {
        const QList<ViewParameter*>& all = SectionTypes::All();
        QCOMPARE(all.size(), 27);
        QCOMPARE(all.back()->code(), QByteArray("_UNKNOWN"));
        for (const ViewParameter* type : all) {
            QVERIFY2(!type->versions().empty(), type->code().constData());
            bool current = false;
            for (const VersionTable& table : type->versions()) {
                QVERIFY2(!table.fields.empty(), type->code().constData());
                current = current || table.fields.data() == type->fields().data();
            }
            // The layout in use is always one of the type's own.
            QVERIFY2(current, type->code().constData());
        }
    }

    // Every row must be something the view can decode and, when editable,
    // store: a transcription slip in kind or size would show up here.
    void rowsAreUsable() {
        for (const ViewParameter* type : SectionTypes::All()) {
            for (const VersionTable& table : type->versions()) {
                for (const FieldDesc& f : table.fields) {
                    const QByteArray where = type->code() + " " + (table.version ? table.version : "") + " " + f.name;
                    QVERIFY2(f.kind != 0 && f.kind != 2 && f.kind != -2 && f.kind != 6, where.constData());
                    if (f.editable() && f.valueKind() != KindColour)
                        QVERIFY2(f.size == 1 || f.size == 2 || f.size == 4, where.constData());
                    if (f.valueKind() == KindColour)
                        QCOMPARE(f.size, 4);
                    if (f.valueKind() == KindText)
                        QVERIFY2(QByteArray(f.format) == "%.4s", where.constData());
                    else
                        QVERIFY2(FormatScanner::IsIntegerFormat(f.format), where.constData());
                }
            }
        }
    }

    void findSectionView_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("code");
        QTest::newRow("texture") << QByteArray("TXUR2000") << QByteArray("TXUR");
        QTest::newRow("widget") << QByteArray("CBTN2006") << QByteArray("CBTN");
        QTest::newRow("base font") << QByteArray("BFNT2000") << QByteArray("BFNT");
        QTest::newRow("code only") << QByteArray("RAWD") << QByteArray("RAWD");
        QTest::newRow("unknown code") << QByteArray("ZZZZ2000") << QByteArray();
        QTest::newRow("leading zero byte") << QByteArray("\0XUR2000", 8) << QByteArray();
        QTest::newRow("too short") << QByteArray("TXU") << QByteArray();
        QTest::newRow("lower case") << QByteArray("txur2000") << QByteArray();
    }
    void findSectionView() {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, code);
        const int i = FindSectionView(name);
        QCOMPARE(SectionViewCodes::All().size(), 31);
        QCOMPARE(i < 0 ? QByteArray() : SectionViewCodes::All()[i], code);
    }

    void unknownSection() {
        ViewParameter& type = SectionTypes::ForSection("ZZZZ2000");
        QCOMPARE(&type, &SectionTypes::Unknown());
        QCOMPARE(int(type.fields().size()), 2);
        QVERIFY(!type.fields()[0].editable() && !type.fields()[1].editable());
        QVERIFY(type.hexDump());
        QCOMPARE(&SectionTypes::ForSection(QByteArray("\0BTN2000", 8)), &SectionTypes::Unknown());
    }

    void crossroadVersions() {
        QVERIFY(hasRow(SectionTypes::ForSection("CRZO2001"), "BgImage"));
        QVERIFY(hasRow(SectionTypes::ForSection("CRZO2001"), "BgPresence"));
        QVERIFY(!hasRow(SectionTypes::ForSection("CRZO2000"), "BgImage"));
        QVERIFY(hasRow(SectionTypes::ForSection("CRZO2002"), "BgColor"));
    }

    void switchesBackAndForth() {
        ViewParameter& cbtn = *SectionTypes::Find("CBTN");
        const FieldTable v2000 = cbtn.versions()[0].fields;
        const FieldTable v2006 = cbtn.versions()[1].fields;
        QCOMPARE(SectionTypes::ForSection("CBTN2000").fields().data(), v2000.data());
        QCOMPARE(SectionTypes::ForSection("CBTN2006").fields().data(), v2006.data());
        QVERIFY(hasRow(cbtn, "IndexedText"));
        QCOMPARE(SectionTypes::ForSection("CBTN2000").fields().data(), v2000.data());
        QVERIFY(hasRow(cbtn, "TextIndexModule"));
    }

    // A version the type does not list keeps whatever layout was used last.
    void unlistedVersionKeepsLastLayout() {
        ViewParameter& dypi = *SectionTypes::Find("DYPI");
        const FieldTable v2007 = dypi.versions()[1].fields;
        SectionTypes::ForSection("DYPI2007");
        QVERIFY(!dypi.ApplyVersion("DYPI2099"));
        QCOMPARE(dypi.fields().data(), v2007.data());
        QCOMPARE(SectionTypes::ForSection(QByteArray("DYPI20\0\0", 8)).fields().data(), v2007.data());
        // The version ends at a zero byte: "2006" followed by junk is not "2006".
        QCOMPARE(ViewParameter::VersionOf(QByteArray("DYPI20\0" "6", 8)), QByteArray("20"));
        QCOMPARE(SectionTypes::ForSection("DYPI2006").fields().data(), dypi.versions()[0].fields.data());
    }

    void singleLayoutTypesIgnoreVersion() {
        ViewParameter& aclk = SectionTypes::ForSection("ACLK2042");
        QCOMPARE(aclk.code(), QByteArray("ACLK"));
        QCOMPARE(int(aclk.fields().size()), 23);
    }

    void mctxSharesOffset() {
        const ViewParameter& mctx = SectionTypes::ForSection("MCTX2006");
        int at40 = 0;
        for (const FieldDesc& f : mctx.fields())
            at40 += f.offset == 40 ? 1 : 0;
        QCOMPARE(at40, 2);
    }
};

QTEST_GUILESS_MAIN(TestSectionTypes)
#include "tst_SectionTypes.moc"
