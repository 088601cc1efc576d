#pragma once
#include "texture/ImageEntry.h"
#include "texture/ImageRecord.h"

#include <QDialog>
#include <QHash>
#include <QImage>
#include <QSet>
#include <memory>

namespace Ui {
class ImageEditor;
}
class GraphicDB;
class ImageEntryDelegate;
class QMenu;
class QTableWidgetItem;

// The image editor: display size, stretch modes, the texture rectangles
// (one row each, a slide show with several) with a preview of the cursor
// row, and the slide timing and flags. OK stores the image itself with one
// SetElement (one undo step); Cancel stores nothing. Run() returns 1 for OK
// and 2 for Cancel or the close box.
class ImageEditorDlg : public QDialog {
    Q_OBJECT
  public:
    enum Column { TextureColumn, LeftColumn, TopColumn, RightColumn, BottomColumn, ColumnCount };

    ImageEditorDlg(GraphicDB& db, int image, QWidget* parent = nullptr);
    ~ImageEditorDlg() override;

    int Run();

    // The rows as entries, in order.
    QList<ImageEntry> Entries() const;
    // The context menu's commands.
    void InsertRow();
    void RemoveSelectedRows();
    void ModifyRow();
    // The entry list's context menu, enabled as the selection allows.
    void BuildMenu(QMenu& menu);
    // The row's corrections against its texture; false when the texture is missing.
    bool AcceptRow(int row);
    // The preview of the cursor row, as shown.
    QImage Preview() const;
    // Plays the entries as the head unit would (Play button beside the preview).
    class SlideShowPlayer& player() {
        return *m_player;
    }
    // OK: stores the image and closes; stays open when there is nothing to store or the store fails.
    void Store();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    // An image flagged "autostart" starts its slide show the first time the editor shows.
    void showEvent(QShowEvent* event) override;

  private:
    void Fill();
    void FillRow(int row, const ImageEntry& entry);
    ImageEntry RowEntry(int row, int role = Qt::EditRole) const;
    QString MissingTexture(int row) const;
    void CellChanged(QTableWidgetItem* item);
    void CursorChanged(int row, int previous);
    void ShowPreview(int row);
    void BuildPreviewPane();
    void UpdateEnabling();
    QImage TexturePicture(int texture);
    static void SetChoice(class QComboBox* list, const QList<int>& codes, const QStringList& names,
                          int value);

    std::unique_ptr<Ui::ImageEditor> ui;
    GraphicDB& m_db;
    int m_image;
    ImageRecord m_record;
    ImageEntryDelegate* m_delegate = nullptr;
    QHash<int, QImage> m_pictures;            // decoded textures, made when first previewed
    QSet<const QTableWidgetItem*> m_edited;   // first cell of each row the user changed
    QSet<const QTableWidgetItem*> m_inserted; // and of each row the user inserted
    QImage m_preview;
    class ZoomPictureView* m_zoom = nullptr;
    class SlideShowPlayer* m_player = nullptr;
    bool m_filling = false;
    bool m_autostarted = false; // the first show has looked at the autostart flag
};
