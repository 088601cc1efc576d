#pragma once
#include "gui/SectionView.h"
#include "texture/gui/TextureListModel.h"
#include "texture/gui/TextureThumbnailDelegate.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <memory>

class QMenu;
class QShortcut;
class ViewHost;

// The TXUR section: every texture with its type, size, thumbnail and the
// images that use it, and the texture operations: export and import (also
// by dropping picture files on a row), modify in the texture editor, add a
// new texture, delete an unused one, and go to an image that uses it.
class TextureListView : public SectionView {
  public:
    void Show(ViewHost& host, bool changed, int section, int element) override;

    TextureListModel& model() { return m_model; }
    // Element indices of the selected rows, in row order.
    QList<int> SelectedElements() const;
    void BuildMenu(QMenu& menu);

    void SelectAll();
    void ExportSelection();
    // Exports without asking for the folder.
    void ExportTo(const QString& folder, const QList<int>& elements);
    // Import with update of the selected textures.
    void ImportSelection();
    // Imports pictures into the textures; true when every one was imported.
    bool ImportTextures(const QList<int>& elements);
    // Picture files dropped on the row of `element`: the first goes into that
    // texture, each further one into the next row's texture.
    void ImportFiles(int element, const QStringList& paths);
    // The texture editor on `element`, fitting `picture` (the texture itself
    // when empty); true when the result was stored.
    bool ModifyTexture(int element, const QImage& picture = {}, const QString& title = {});
    void ModifySelected();
    void DeleteSelected();
    void AddNewTexture();

  private:
    void Rebuild(int element);
    void BindActions();
    void MoveCursor(int element);
    void Announce();
    void UpdateButtons();
    bool Shown() const;
    // One picture into one texture, fitted in the editor when its size or
    // type asks for it; false when the import must stop.
    bool ImportOne(int element, const QString& path);
    QString ChoosePicture(int element);
    void Refresh(const QList<int>& elements);
    void KeepSelection(const QList<int>& elements);
    // History and status texts: "Import TXUR0001", "Imported 2 textures (1 failed or not done)".
    static QString ImportName(const QList<int>& elements);
    static QString BatchStatus(const QString& verb, int done, int total);

    ViewHost* m_host = nullptr;
    int m_section = -1;
    TextureListModel m_model;
    TextureThumbnailDelegate m_delegate;
    std::unique_ptr<QObject> m_connections;
    QPointer<QShortcut> m_deleteKey;
    class ListRowHeights* m_heights = nullptr; // owned by m_connections
    bool m_selfMove = false;
};
