/*
 * Maps a section name to the view that shows it and keeps every view it returns. The six dedicated
 * views are created once in the constructor. Generic views are made lazily, one per registered
 * type object, and reused on each later lookup.
 */
#include "app/gui/SectionViews.h"
#include "catalog/SectionTypes.h"
#include "catalog/gui/GenericElementView.h"
#include "font/gui/BaseFontView.h"
#include "text/gui/RawDataView.h"
#include "text/gui/TextColourView.h"
#include "text/gui/TextView.h"
#include "texture/gui/ImageView.h"
#include "texture/gui/TextureListView.h"

SectionViews::SectionViews()
    : m_textures(std::make_unique<TextureListView>()), m_images(std::make_unique<ImageView>()),
      m_baseFonts(std::make_unique<BaseFontView>()), m_texts(std::make_unique<TextView>()),
      m_textColours(std::make_unique<TextColourView>()), m_rawData(std::make_unique<RawDataView>()) {}

// Defined here, where every view type is complete, so the unique_ptr members can destroy them.
SectionViews::~SectionViews() = default;

GenericElementView& SectionViews::generic(ViewParameter& type) {
    // The map entry starts empty on the first lookup, so each type object gets one view. Keys are
    // addresses, so two type objects with equal contents still get separate views.
    std::shared_ptr<GenericElementView>& view = m_generic[&type];
    if (!view)
        view = std::make_shared<GenericElementView>(type);
    return *view;
}

SectionView* SectionViews::For(const QByteArray& sectionName, int element) {
    Q_UNUSED(element); // every view serves both its section node and its element nodes
    switch (SectionTypes::ViewOf(sectionName)) {
    case SectionViewKind::Textures:
        return m_textures.get();
    case SectionViewKind::Images:
        return m_images.get();
    case SectionViewKind::BaseFonts:
        return m_baseFonts.get();
    case SectionViewKind::Texts:
        return m_texts.get();
    case SectionViewKind::TextColours:
        return m_textColours.get();
    case SectionViewKind::RawData:
        return m_rawData.get();
    // Fields, like any kind the switch does not list, leaves the switch and falls through to the
    // generic view below.
    case SectionViewKind::Fields:
        break;
    }
    // The generic element view of the registered type, which picks the
    // layout of the section's version when it shows it.
    return &generic(SectionTypes::ForSection(sectionName));
}
