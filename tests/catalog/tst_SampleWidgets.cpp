/*
 * Loads the database built by SampleDatabase once, in initTestCase. It then walks every section
 * whose type has a field layout, leaving out the unknown fallback and the two font types. For each
 * element, checkField applies the per-kind rules to every row of the section's layout. After that,
 * the relocation table described by the element's first two words must lie inside the element.
 */
#include "TestRegistry.h"
#include "catalog/FieldValue.h"
#include "catalog/SectionTypes.h"
#include "db/ByteBuffer.h"
#include "db/GraphicDB.h"
#include "sample/SampleDatabase.h"

#include <QtTest>

// Each test file has a namespace of its own: they compile together in groups.
namespace tst_SampleWidgets {

// The sample's widget records are real records of their type and version:
// every field is inside the element, image references name existing
// images, sub-table pointers and the relocation table stay inside.
class TestSampleWidgets : public QObject {
    Q_OBJECT

    GraphicDB m_db;

    // A sub-table pointer is recognised by its name alone: a field called "offset ... table".
    static bool isPointer(const FieldDesc& f) {
        const QLatin1String name(f.name);
        return name.startsWith(QLatin1String("offset ")) && name.endsWith(QLatin1String(" table"));
    }

    // Every field must lie inside the element. An image field must hold an index below the image
    // count, and a colour's fourth byte must be 255. A text must decode to exactly its field size,
    // and a pointer must leave 4 readable bytes at its target.
    void checkField(const FieldDesc& f, const ByteBuffer& e, int images, const QByteArray& where) {
        QVERIFY2(FieldValue::Fits(f, e.size()), where.constData());
        if (f.valueKind() == KindImage)
            QVERIFY2(int(e.u16(f.offset)) < images, where.constData());
        if (f.valueKind() == KindColour)
            QVERIFY2(e.u8(f.offset + 3) == 255, where.constData());
        if (f.valueKind() == KindText)
            QVERIFY2(FieldValue::Decode(f, e).text.size() == f.size, where.constData());
        if (isPointer(f))
            QVERIFY2(e.has(e.u32(f.offset), 4), where.constData());
    }

  private slots:
    void initTestCase() { QCOMPARE(m_db.LoadBytes(SampleDatabase::Build(false), false), 0); }

    void widgetRecordsAreConsistent() {
        const int images = m_db.GetElementCount(m_db.FindSection("IMAG"));
        QVERIFY(images > 0);
        int widgetSections = 0;
        for (int s = 0; s < m_db.GetSectionCount(); ++s) {
            const QByteArray name = m_db.GetSectionName(s);
            ViewParameter& type = SectionTypes::ForSection(name);
            if (&type == &SectionTypes::Unknown() || type.code() == "BFNT" || type.code() == "FONT")
                continue;
            ++widgetSections;
            QVERIFY2(m_db.GetElementCount(s) > 0, name.constData());
            for (int i = 0; i < m_db.GetElementCount(s); ++i) {
                const ByteBuffer e(m_db.GetElement(s, i));
                const QByteArray where = name + " element " + QByteArray::number(i);
                for (const FieldDesc& f : type.Layout(name))
                    checkField(f, e, images, where + " " + f.name);
                // The u16 at 0 is the relocation table's offset and the u16 at 2 is its count of
                // 2-byte entries, so offset 40 with count 3 needs bytes 40 to 45.
                QVERIFY2(e.has(e.u16(0), 2 * e.u16(2)), where.constData());
            }
        }
        QCOMPARE(widgetSections, 24);
    }
};

} // namespace tst_SampleWidgets

VXG_TEST_GUILESS_MAIN(tst_SampleWidgets::TestSampleWidgets)
#include "tst_SampleWidgets.moc"
