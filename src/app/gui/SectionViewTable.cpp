#include "app/gui/SectionViewTable.h"
#include "catalog/SectionTypes.h"
#include "catalog/SectionViewCodes.h"
#include "catalog/gui/GenericElementView.h"
#include "font/gui/BaseFontView.h"
#include "text/gui/RawDataView.h"
#include "text/gui/TextColourView.h"
#include "text/gui/TextView.h"
#include "texture/gui/ImageView.h"
#include "texture/gui/TextureListView.h"

SectionView* SectionViewFor(const QByteArray& sectionName, int element) {
    const int entry = FindSectionView(sectionName);
    if (entry < 0)
        return &GenericElementView::For(SectionTypes::Unknown());
    const QByteArray& code = SectionViewCodes::All()[entry];
    Q_UNUSED(element);  // every view now serves both its section node and its element nodes

    // Types with views of their own.
    if (code == "TXUR") return &TextureListView::Instance();         // VIEW TXUR: texture list
    if (code == "IMAG") return &ImageView::Instance();               // VIEW IMAG: image elements view
    if (code == "BFNT") return &BaseFontView::Instance();            // VIEW BFNT: base font view and list
    if (code == "TEXT") return &TextView::Instance();                // VIEW TEXT: text view
    if (code == "TXCO") return &TextColourView::Instance();          // VIEW TXCO: text colour view
    if (code == "RAWD") return &RawDataView::Instance();             // VIEW RAWD: raw data view

    // Every other code: the generic element view of its registered type,
    // which picks the layout of the section's version when it shows it.
    ViewParameter* type = SectionTypes::Find(code);
    return &GenericElementView::For(type ? *type : SectionTypes::Unknown());
}
