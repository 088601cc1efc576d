#pragma once
#include <QByteArray>
#include <QHash>
#include <memory>

class BaseFontView;
class GenericElementView;
class ImageView;
class RawDataView;
class SectionView;
class TextColourView;
class TextView;
class TextureListView;
class ViewParameter;

// The views a window shows its sections in: one of each kind, and one
// generic view per registered widget type, made with the window and gone
// with it, so two windows never share a view's state.
class SectionViews {
  public:
    SectionViews();
    ~SectionViews();
    SectionViews(const SectionViews&) = delete;
    SectionViews& operator=(const SectionViews&) = delete;

    // The view of a selected section node (element < 0) or element node,
    // chosen by the type code at the start of the section name; a name that
    // matches no code is shown through the fallback type "_UNKNOWN".
    SectionView* For(const QByteArray& sectionName, int element);

    TextureListView& textures() { return *m_textures; }
    ImageView& images() { return *m_images; }
    BaseFontView& baseFonts() { return *m_baseFonts; }
    TextView& texts() { return *m_texts; }
    TextColourView& textColours() { return *m_textColours; }
    RawDataView& rawData() { return *m_rawData; }
    GenericElementView& generic(ViewParameter& type);

  private:
    std::unique_ptr<TextureListView> m_textures;
    std::unique_ptr<ImageView> m_images;
    std::unique_ptr<BaseFontView> m_baseFonts;
    std::unique_ptr<TextView> m_texts;
    std::unique_ptr<TextColourView> m_textColours;
    std::unique_ptr<RawDataView> m_rawData;
    QHash<ViewParameter*, std::shared_ptr<GenericElementView>> m_generic;
};
