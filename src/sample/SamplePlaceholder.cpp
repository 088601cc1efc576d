/*
 * Fills placeholder records: the type code seeds a generator whose state carries on across
 * elements, so each record differs, yet a given code yields the same list every time.
 */
#include "sample/SamplePlaceholder.h"
#include "db/ByteBuffer.h"

QList<QByteArray> SamplePlaceholder::Elements(const QByteArray& code, int count, int length) {
    QList<QByteArray> out;
    uint32_t seed = 2166136261u;
    for (char c : code)
        seed = (seed ^ uint8_t(c)) * 16777619u;
    for (int i = 0; i < count; ++i) {
        ByteBuffer b(QByteArray(length, '\0'));
        for (int k = 4; k < length; ++k) {
            seed = seed * 1103515245u + 12345u;
            b.setU8(k, uint8_t(seed >> 16));
        }
        b.setU16(0, uint16_t(length));
        b.setU16(2, 0);
        out.append(b.bytes());
    }
    return out;
}
