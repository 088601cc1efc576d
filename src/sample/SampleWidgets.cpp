/*
 * Generates sample widget records for a section type by walking its field layout. For each record
 * index, a zeroed buffer the size of the fixed part is filled field by field with values picked
 * from each field's kind and name. One sub-table per four-byte pointer field is then appended,
 * followed by the relocation table. The record's first two 16-bit words give the relocation
 * table's offset and entry count.
 */
#include "catalog/SectionTypes.h"
#include "db/ByteBuffer.h"
#include "sample/SampleSections.h"

#include <QString>

// Widget records built from their type's layout: every named field gets a
// value that suits its name (positions on an 800 x 480 screen, colours,
// images that exist, text module codes), every sub-table a few entries, and
// the record ends with its relocation table listing the sub-table pointers.
namespace {

constexpr int SubTableEntries = 2;
// Each sub-table entry takes four bytes, of which only the low 16 bits are written.
constexpr int SubTableBytes = 4 * SubTableEntries;

struct Record {
    int index = 0;
    const SampleContext* ctx = nullptr;
};

// Fields named "offset ... table" are pointers; appendTables fills them, not writeField.
bool isPointer(const FieldDesc& f) {
    const QLatin1String name(f.name);
    return name.startsWith(QLatin1String("offset ")) && name.endsWith(QLatin1String(" table"));
}

bool has(const FieldDesc& f, const char* word) {
    return QLatin1String(f.name).contains(QLatin1String(word));
}

int fixedSize(FieldTable fields) {
    // Starts at 4 so the header words at offsets 0 and 2 always fit. It takes the furthest end of
    // any non-constant field, counting a zero-size field as one byte, and rounds up to four:
    // fields ending at 13 give 16.
    int end = 4;
    for (const FieldDesc& f : fields)
        if (f.valueKind() != KindConstant)
            end = qMax(end, f.offset + qMax(f.size, 1));
    return (end + 3) & ~3;
}

int imageIndex(const Record& r, int salt) {
    // Spreads records and fields over the available images; with no images every reference is 0.
    // For example, index 2 with salt 8 and 10 images gives (14 + 104) % 10 = 8.
    return r.ctx->imageCount > 0 ? (r.index * 7 + salt * 13) % r.ctx->imageCount : 0;
}

bool refersToImage(const FieldDesc& f) {
    static const char* const imageFields[] = {"Background", "Foreground",  "Arrow",
                                              "Cursor",     "ScrollbarBg", "Scrollbar"};
    for (const char* name : imageFields)
        if (qstrcmp(f.name, name) == 0)
            return true;
    return has(f, "Image");
}

// A value for an integer field, chosen by what its name says it holds.
int integerFor(const FieldDesc& f, const Record& r) {
    // The tests run in order and the first match wins. A name containing "Count" gets 2 even if it
    // also says Width, and "Left/Width" is taken as a position before the Width test is reached.
    const QLatin1String name(f.name);
    if (has(f, "Count"))
        return SubTableEntries;
    if (has(f, "DX") || has(f, "DY") || has(f, "Shift") || has(f, "Margin") || has(f, "Spacing") ||
        has(f, "Interline") || has(f, "Offset") || has(f, "MinSize") || has(f, "BorderWidth"))
        return 4 + r.index % 4;
    if (refersToImage(f))
        return imageIndex(r, f.offset);
    if (has(f, "Color"))
        return (r.index + f.offset) % 16;
    if (has(f, "Font") && !has(f, "Scale") && !has(f, "Style"))
        return r.index % 4;
    if (name == QLatin1String("Left") || name == QLatin1String("X") || name == QLatin1String("Left/Width"))
        return 16 + (r.index * 64) % 640;
    if (name == QLatin1String("Top") || name == QLatin1String("Y") || name == QLatin1String("Top/Height"))
        return 16 + (r.index * 40) % 400;
    if (has(f, "Width"))
        return 120 + 8 * (r.index % 10);
    if (has(f, "Height"))
        return 40 + 4 * (r.index % 5);
    if (has(f, "Period"))
        return 500;
    if (has(f, "FontScale"))
        return 100;
    if (has(f, "TextIndex") || has(f, "IndexedText"))
        return r.ctx->textCount > 0 ? (r.index * 3) % r.ctx->textCount : 0;
    if (has(f, "Level") || has(f, "Overall") || has(f, "OverAll"))
        return 1 + r.index % 3;
    return r.index % 2;
}

uint32_t colourFor(const Record& r, int offset) {
    static const uint32_t colours[] = {0xFFFFFFFF, 0x1E90FFFF, 0xFFA500FF,
                                       0x202020FF, 0xC0C0C0FF, 0x32CD32FF};
    // Chosen by record index and the field's word offset, so neighbouring colour fields in one
    // record get different colours.
    return colours[(r.index + offset / 4) % (sizeof colours / sizeof colours[0])];
}

QByteArray moduleFor(const Record& r) {
    // The code is cut to the field's size when written; a field longer than four bytes keeps zero
    // bytes after it.
    static const char* const modules[] = {"MAIN", "NAVI", "AUDI", "TELE", "SETP", "RADI"};
    return modules[r.index % 6];
}

void writeInteger(ByteBuffer& b, const FieldDesc& f, uint32_t value) {
    // Fields of any other size keep the zero bytes the buffer starts with.
    if (f.size == 1)
        b.setU8(f.offset, uint8_t(value));
    else if (f.size == 2)
        b.setU16(f.offset, uint16_t(value));
    else if (f.size == 4)
        b.setU32(f.offset, value);
}

void writeField(ByteBuffer& b, const FieldDesc& f, const Record& r) {
    // Constant fields and any other kinds keep their zero bytes.
    switch (f.valueKind()) {
    case KindInteger:
        writeInteger(b, f, uint32_t(integerFor(f, r)));
        break;
    case KindImage:
        writeInteger(b, f, uint32_t(imageIndex(r, f.offset)));
        break;
    case KindColour:
        b.setU32(f.offset, colourFor(r, f.offset));
        break;
    case KindText:
        b.write(f.offset, moduleFor(r).left(f.size));
        break;
    default:
        break;
    }
}

// Appends one small sub-table per pointer field and the relocation table.
void appendTables(ByteBuffer& b, FieldTable fields, const Record& r) {
    QList<int> pointers;
    for (const FieldDesc& f : fields) {
        // Pointer fields that are not four bytes wide get no sub-table.
        if (!isPointer(f) || f.size != 4)
            continue;
        const int at = int(b.size());
        b.bytes().append(QByteArray(SubTableBytes, '\0'));
        for (int e = 0; e < SubTableEntries; ++e)
            b.setU16(at + 4 * e,
                     uint16_t(has(f, "Image") || has(f, "Background") ? imageIndex(r, e) : r.index + e));
        // The pointer field holds the sub-table's byte offset from the start of the record.
        b.setU32(f.offset, uint32_t(at));
        // A field offset that appears twice in the layout is listed in the relocation table once.
        if (!pointers.contains(f.offset))
            pointers.append(f.offset);
    }
    const int reloc = int(b.size());
    // Two bytes per pointer, rounded up to a multiple of four: three pointers take 8 bytes.
    b.bytes().append(QByteArray((2 * pointers.size() + 3) & ~3, '\0'));
    for (int i = 0; i < pointers.size(); ++i)
        b.setU16(reloc + 2 * i, uint16_t(pointers[i]));
    // The header words are written here because the field pass in record skips offsets below 4.
    b.setU16(0, uint16_t(reloc));
    b.setU16(2, uint16_t(pointers.size()));
}

QByteArray record(FieldTable fields, const Record& r) {
    ByteBuffer b(QByteArray(fixedSize(fields), '\0'));
    for (const FieldDesc& f : fields)
        if (f.offset >= 4 && !isPointer(f))
            writeField(b, f, r);
    appendTables(b, fields, r);
    return b.bytes();
}

} // namespace

QList<QByteArray> SampleWidgets(const QByteArray& code, const QByteArray& version, const SampleContext& ctx) {
    const ViewParameter* type = SectionTypes::Find(code);
    // The layout is looked up by code plus version; an unknown code or an empty layout yields no
    // records.
    const FieldTable fields = type ? type->Layout(code + version) : FieldTable{};
    QList<QByteArray> out;
    if (fields.empty())
        return out;
    // Small contexts get 12 records and large ones 40.
    const int count = ctx.large ? 40 : 12;
    for (int i = 0; i < count; ++i)
        out.append(record(fields, Record{i, &ctx}));
    return out;
}
