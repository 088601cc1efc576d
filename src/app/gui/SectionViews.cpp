#include "app/gui/SectionViews.h"
#include "catalog/SectionTypes.h"
#include "catalog/SectionViewCodes.h"
#include "catalog/gui/GenericElementView.h"
#include "font/gui/BaseFontView.h"
#include "text/gui/RawDataView.h"
#include "text/gui/TextColourView.h"
#include "text/gui/TextView.h"
#include "texture/gui/ImageView.h"
#include "texture/gui/TextureListView.h"

SectionViews::SectionViews()
    : m_textures(std::make_unique<TextureListView>()),
      m_images(std::make_unique<ImageView>()),
      m_baseFonts(std::make_unique<BaseFontView>()),
      m_texts(std::make_unique<TextView>()),
      m_textColours(std::make_unique<TextColourView>()),
      m_rawData(std::make_unique<RawDataView>()) {}

SectionViews::~SectionViews() = default;

GenericElementView& SectionViews::generic(ViewParameter& type) {
    std::shared_ptr<GenericElementView>& view = m_generic[&type];
    if (!view)
        view = std::make_shared<GenericElementView>(type);
    return *view;
}

SectionView* SectionViews::For(const QByteArray& sectionName, int element) {
    Q_UNUSED(element);  // every view serves both its section node and its element nodes
    const int entry = FindSectionView(sectionName);
    if (entry < 0)
        return &generic(SectionTypes::Unknown());
    const QByteArray& code = SectionViewCodes::All()[entry];
    // Types with views of their own.
    if (code == "TXUR") return m_textures.get();
    if (code == "IMAG") return m_images.get();
    if (code == "BFNT") return m_baseFonts.get();
    if (code == "TEXT") return m_texts.get();
    if (code == "TXCO") return m_textColours.get();
    if (code == "RAWD") return m_rawData.get();
    // Every other code: the generic element view of its registered type,
    // which picks the layout of the section's version when it shows it.
    ViewParameter* type = SectionTypes::Find(code);
    return &generic(type ? *type : SectionTypes::Unknown());
}
