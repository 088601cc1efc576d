/*
 * Checks the catalogue of section types: the registered view types and their version tables, the
 * single code table in FieldTables, the mapping from a section name to its four-letter code and
 * view, and the rule that picks a layout for a version. Layouts are compared by their data
 * pointers. Each check therefore asserts which registered table comes back, not merely that the
 * rows look alike.
 */
#include "TestRegistry.h"
#include "catalog/FieldTables.h"
#include "catalog/FormatScanner.h"
#include "catalog/SectionTypes.h"

#include <QtTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_SectionTypes {

// The registered types, the lookup of a section's view and the version rule.
class TestSectionTypes : public QObject {
    Q_OBJECT

    static bool hasRow(const QByteArray& sectionName, const char* name) {
        // True when the layout chosen for the full section name, version included, has a row with
        // exactly this name.
        for (const FieldDesc& f : SectionTypes::ForSection(sectionName).Layout(sectionName))
            if (qstrcmp(f.name, name) == 0)
                return true;
        return false;
    }

  private slots:
    void everyTypeHasALayout() {
        const QList<ViewParameter*>& all = SectionTypes::All();
        // The _UNKNOWN fallback is counted among the 27 types and is kept last.
        QCOMPARE(all.size(), 27);
        QCOMPARE(all.back()->code(), QByteArray("_UNKNOWN"));
        for (const ViewParameter* type : all) {
            QVERIFY2(!type->versions().empty(), type->code().constData());
            for (const VersionTable& table : type->versions())
                QVERIFY2(!table.fields.empty(), type->code().constData());
            // The default layout is the first version's table itself, not an equal copy.
            QCOMPARE(type->DefaultLayout().data(), type->versions().front().fields.data());
        }
    }

    // The one table names every code once, and every code with a view of
    // its own is there with that view.
    void oneTableForEveryCode() {
        QSet<QByteArray> codes;
        for (const SectionTypeEntry& entry : FieldTables::All()) {
            QVERIFY2(!codes.contains(entry.code), entry.code);
            codes.insert(entry.code);
        }
        QCOMPARE(codes.size(), 32);
        // FONT and an unknown code such as ZZZZ both get the generic field view.
        const QList<std::pair<QByteArray, SectionViewKind>> own{
            {"TXUR2000", SectionViewKind::Textures},    {"IMAG2000", SectionViewKind::Images},
            {"BFNT2000", SectionViewKind::BaseFonts},   {"TEXT2000", SectionViewKind::Texts},
            {"TXCO2000", SectionViewKind::TextColours}, {"RAWD2000", SectionViewKind::RawData},
            {"FONT2007", SectionViewKind::Fields},      {"ZZZZ2000", SectionViewKind::Fields}};
        for (const auto& [name, kind] : own)
            QVERIFY2(SectionTypes::ViewOf(name) == kind, name.constData());
    }

    // Every row must be something the view can decode and, when editable,
    // store: a transcription slip in kind or size would show up here.
    void rowsAreUsable() {
        for (const ViewParameter* type : SectionTypes::All()) {
            for (const VersionTable& table : type->versions()) {
                for (const FieldDesc& f : table.fields) {
                    const QByteArray where =
                        type->code() + " " + (table.version ? table.version : "") + " " + f.name;
                    QVERIFY2(f.kind != 0 && f.kind != 2 && f.kind != -2 && f.kind != 6, where.constData());
                    // Editable integers must be 1, 2 or 4 bytes wide, while colours are always 4
                    // bytes, editable or not.
                    if (f.editable() && f.valueKind() != KindColour)
                        QVERIFY2(f.size == 1 || f.size == 2 || f.size == 4, where.constData());
                    if (f.valueKind() == KindColour)
                        QCOMPARE(f.size, 4);
                    // Text rows print exactly four characters, and every other row needs a format
                    // that FormatScanner accepts as an integer format.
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
        // A bare four-letter code with no version still resolves.
        QTest::newRow("code only") << QByteArray("RAWD") << QByteArray("RAWD");
        QTest::newRow("unknown code") << QByteArray("ZZZZ2000") << QByteArray();
        // The explicit length keeps the leading zero byte; without it the literal would end at
        // that byte and be empty.
        QTest::newRow("leading zero byte") << QByteArray("\0XUR2000", 8) << QByteArray();
        QTest::newRow("too short") << QByteArray("TXU") << QByteArray();
        // Codes are matched case-sensitively.
        QTest::newRow("lower case") << QByteArray("txur2000") << QByteArray();
    }
    void findSectionView() {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, code);
        QCOMPARE(SectionTypes::CodeOf(name), code);
    }

    void unknownSection() {
        ViewParameter& type = SectionTypes::ForSection("ZZZZ2000");
        QCOMPARE(&type, &SectionTypes::Unknown());
        const FieldTable layout = type.Layout("ZZZZ2000");
        // The fallback layout has two read-only rows, and the type asks for a hex dump.
        QCOMPARE(int(layout.size()), 2);
        QVERIFY(!layout[0].editable() && !layout[1].editable());
        QVERIFY(type.hexDump());
        // A name whose first byte is zero falls back too.
        QCOMPARE(&SectionTypes::ForSection(QByteArray("\0BTN2000", 8)), &SectionTypes::Unknown());
    }

    void crossroadVersions() {
        QVERIFY(hasRow("CRZO2001", "BgImage"));
        QVERIFY(hasRow("CRZO2001", "BgPresence"));
        // BgImage arrives with version 2001, and 2000 lacks it.
        QVERIFY(!hasRow("CRZO2000", "BgImage"));
        QVERIFY(hasRow("CRZO2002", "BgColor"));
    }

    // Asking for one version's layout changes nothing for the next question.
    void layoutsAnswerWithoutState() {
        ViewParameter& cbtn = *SectionTypes::Find("CBTN");
        // versions()[0] is the CBTN2000 table and [1] is the CBTN2006 table, as the pointer checks
        // below confirm.
        const FieldTable v2000 = cbtn.versions()[0].fields;
        const FieldTable v2006 = cbtn.versions()[1].fields;
        QCOMPARE(cbtn.Layout("CBTN2000").data(), v2000.data());
        QCOMPARE(cbtn.Layout("CBTN2006").data(), v2006.data());
        // Asking for 2000 again after 2006 still gives the 2000 table, so no choice is remembered
        // between calls.
        QCOMPARE(cbtn.Layout("CBTN2000").data(), v2000.data());
        QVERIFY(hasRow("CBTN2006", "IndexedText"));
        QVERIFY(hasRow("CBTN2000", "TextIndexModule"));
    }

    // A version the type does not list is answered with the default layout,
    // whatever was asked before; the element view keeps its own last layout.
    void unlistedVersionGetsTheDefault() {
        ViewParameter& dypi = *SectionTypes::Find("DYPI");
        const FieldTable v2006 = dypi.versions()[0].fields;
        // 2007 is listed, and asking for it first must not make it the answer for later unlisted
        // versions.
        QCOMPARE(dypi.Layout("DYPI2007").data(), dypi.versions()[1].fields.data());
        // ListedLayout answers only for listed versions, while Layout falls back to versions()[0],
        // the default.
        QVERIFY(!dypi.ListedLayout("DYPI2099"));
        QCOMPARE(dypi.Layout("DYPI2099").data(), v2006.data());
        // The version here reads as "20", which is not listed.
        QCOMPARE(dypi.Layout(QByteArray("DYPI20\0\0", 8)).data(), v2006.data());
        // The version ends at a zero byte: "2006" followed by junk is not "2006".
        QCOMPARE(ViewParameter::VersionOf(QByteArray("DYPI20\0"
                                                     "6",
                                                     8)),
                 QByteArray("20"));
        QCOMPARE(dypi.Layout("DYPI2006").data(), v2006.data());
    }

    void singleLayoutTypesIgnoreVersion() {
        // A type with a single layout gives it for any version, so 2042 still gets its 23 rows.
        ViewParameter& aclk = SectionTypes::ForSection("ACLK2042");
        QCOMPARE(aclk.code(), QByteArray("ACLK"));
        QCOMPARE(int(aclk.Layout("ACLK2042").size()), 23);
    }

    void mctxSharesOffset() {
        const ViewParameter& mctx = SectionTypes::ForSection("MCTX2006");
        int at40 = 0;
        for (const FieldDesc& f : mctx.Layout("MCTX2006"))
            at40 += f.offset == 40 ? 1 : 0;
        // Exactly two MCTX2006 rows share offset 40, so overlapping fields are allowed in a
        // layout.
        QCOMPARE(at40, 2);
    }
};

} // namespace tst_SectionTypes

VXG_TEST_GUILESS_MAIN(tst_SectionTypes::TestSectionTypes)
#include "tst_SectionTypes.moc"
