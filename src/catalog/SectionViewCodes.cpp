/*
 * Keeps the fixed list of codes that have a view, built on its first use. It also finds the first
 * of those codes that starts a section name, scanning in list order.
 */
#include "catalog/SectionViewCodes.h"

const QList<QByteArray>& SectionViewCodes::All() {
    static const QList<QByteArray> codes = {
        "ACLK", "BFNT", "BKGD", "CBTN", "CRZO", "DBTN", "DCBT", "DTXT", "DYPI", "EDTB", "EDTX",
        "FBAR", "FBTN", "FONT", "FXPI", "FXTX", "ICBT", "IMAG", "IMEN", "ITXT", "LIST", "MCTX",
        "MENU", "RAWD", "SEBR", "TEXT", "TXCO", "TXIN", "TXUR", "VRPI", "VWTX",
    };
    return codes;
}

// The first prefix in list order wins, and the index of the match follows the list's order.
int FindSectionView(const QByteArray& sectionName) {
    const QList<QByteArray>& codes = SectionViewCodes::All();
    for (int i = 0; i < codes.size(); ++i)
        if (sectionName.startsWith(codes[i]))
            return i;
    return -1;
}
