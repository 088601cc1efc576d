/*
 * Dialog that edits one IMAG record: its size, stretch codes, flags, slide time, and rows that
 * each cut a rectangle from a texture. Each cell holds its edited value in EditRole and its last
 * accepted value in AcceptedRole. Rows edited but not yet checked sit in m_edited, keyed by their
 * texture-column item. Rows are checked through ImageEdit when the cursor leaves them and again on
 * OK, which stores everything through ImageEdit::Store. A preview pane shows the current row's cut
 * and plays the rows as a slide show.
 */
#include "texture/gui/ImageEditorDlg.h"

#include "db/GraphicDB.h"
#include "texture/ImageDescription.h"
#include "texture/ImageEdit.h"
#include "texture/ImagePicture.h"
#include "texture/PictureFit.h"
#include "texture/TexturePicture.h"
#include "gui/ZoomPictureView.h"
#include "texture/gui/ImageEntryDelegate.h"
#include "texture/gui/SlideShowPlayer.h"
#include "ui_ImageEditor.h"

#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QColor PreviewPaper(192, 192, 192);
constexpr int RowHeight = 20;
constexpr int ExtraRole = Qt::UserRole + 1;    // the entry's two uninterpreted bytes
constexpr int AcceptedRole = Qt::UserRole + 2; // the cell's value when its row was last accepted

int Extra(const ImageEntry& e) {
    // Packs the two bytes first byte high: {0x12, 0x34} gives 0x1234. RowEntry unpacks it the same
    // way.
    return e.extra[0] << 8 | e.extra[1];
}
} // namespace

ImageEditorDlg::ImageEditorDlg(GraphicDB& db, int image, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::ImageEditor>()), m_db(db), m_image(image),
      m_record(ImagePicture::LoadImageRecord(db, image)) {
    ui->setupUi(this);
    setWindowTitle(QString::asprintf("Modify IMAG%04X", image));
    m_delegate = new ImageEntryDelegate(ImageDescription::TextureChoices(db), this);
    // The lambda holds db by reference, so the database must outlive the delegate.
    m_delegate->setThumbnails([&db](int texture) { return TexturePicture::LoadTexturePicture(db, texture); });
    // The pane must exist before Fill, because Fill ends by drawing into m_zoom.
    BuildPreviewPane();
    QTableWidget* list = ui->acTxur;
    list->setColumnCount(ColumnCount);
    list->setHorizontalHeaderLabels({"TXUR", "left", "top", "right", "bottom"});
    list->setItemDelegate(m_delegate);
    list->verticalHeader()->setDefaultSectionSize(RowHeight);
    list->setColumnWidth(TextureColumn, 60);
    for (int c = LeftColumn; c < ColumnCount; ++c)
        list->setColumnWidth(c, 50);
    // Fill runs before itemChanged is connected, so loaded values are not taken as edits.
    Fill();
    connect(list, &QTableWidget::itemChanged, this, &ImageEditorDlg::CellChanged);
    connect(list, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int previous, int) { CursorChanged(row, previous); });
    connect(list, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        BuildMenu(menu);
        menu.exec(ui->acTxur->viewport()->mapToGlobal(at));
    });
    connect(ui->eiTime, &QSpinBox::valueChanged, this, &ImageEditorDlg::UpdateEnabling);
    for (QSpinBox* size : {ui->eiW, ui->eiH})
        connect(size, &QSpinBox::valueChanged, this, [this] { ShowPreview(ui->acTxur->currentRow()); });
    connect(ui->btOk, &QPushButton::clicked, this, &ImageEditorDlg::Store);
    connect(ui->btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

ImageEditorDlg::~ImageEditorDlg() = default;

int ImageEditorDlg::Run() {
    // 1 for OK and 2 for any other way the dialog closes.
    return exec() == QDialog::Accepted ? 1 : 2;
}

void ImageEditorDlg::SetChoice(QComboBox* list, const QList<int>& codes, const QStringList& names,
                               int value) {
    for (int i = 0; i < codes.size(); ++i)
        list->addItem(names[i], codes[i]);
    // A code the list does not offer shows nothing and is kept as stored.
    list->setCurrentIndex(list->findData(value));
}

void ImageEditorDlg::Fill() {
    const ImageSettings s = ImageEdit::FromRecord(m_record);
    // Sizes outside the offered ranges stay as stored unless the user changes them.
    ui->eiW->setRange(qMin(1, s.width), qMax(int(ImageSettings::MaxWidth), s.width));
    ui->eiH->setRange(qMin(1, s.height), qMax(int(ImageSettings::MaxHeight), s.height));
    ui->eiW->setValue(s.width);
    ui->eiH->setValue(s.height);
    QStringList stretchNames, flagNames;
    for (int code : ImageRecord::StretchCodes())
        stretchNames.append(ImageRecord::StretchName(code));
    for (int code : ImageRecord::FlagCodes())
        flagNames.append(ImageRecord::FlagName(code));
    SetChoice(ui->dlStretchH, ImageRecord::StretchCodes(), stretchNames, s.hStretch);
    SetChoice(ui->dlStretchV, ImageRecord::StretchCodes(), stretchNames, s.vStretch);
    SetChoice(ui->dlFlag, ImageRecord::FlagCodes(), flagNames, s.flags);
    ui->eiTime->setValue(s.time);
    // m_filling keeps CellChanged from treating loaded values as edits.
    m_filling = true;
    ui->acTxur->setRowCount(int(s.entries.size()));
    for (int row = 0; row < s.entries.size(); ++row)
        FillRow(row, s.entries[row]);
    m_filling = false;
    UpdateEnabling();
    // With no rows, currentRow stays -1 and the preview stays empty.
    if (!s.entries.isEmpty())
        ui->acTxur->setCurrentCell(0, TextureColumn);
    ShowPreview(ui->acTxur->currentRow());
}

void ImageEditorDlg::FillRow(int row, const ImageEntry& entry) {
    // Saving and restoring the flag lets FillRow run inside Fill without clearing the flag Fill
    // set.
    const bool filling = m_filling;
    m_filling = true;
    const int values[ColumnCount] = {entry.texture, entry.left, entry.top, entry.right, entry.bottom};
    for (int c = 0; c < ColumnCount; ++c) {
        QTableWidgetItem* item = ui->acTxur->item(row, c);
        if (!item) {
            item = new QTableWidgetItem;
            ui->acTxur->setItem(row, c, item);
        }
        item->setData(Qt::EditRole, values[c]);
        // Writing both roles marks the values as accepted; a later failed check restores them from
        // AcceptedRole.
        item->setData(AcceptedRole, values[c]);
    }
    // The extra bytes are kept only on the texture-column item.
    ui->acTxur->item(row, TextureColumn)->setData(ExtraRole, Extra(entry));
    m_filling = filling;
}

ImageEntry ImageEditorDlg::RowEntry(int row, int role) const {
    auto value = [&](int c) {
        const QTableWidgetItem* item = ui->acTxur->item(row, c);
        // Missing cells read as 0, and values are cut to 16 bits: 65536 becomes 0.
        return item ? uint16_t(item->data(role).toInt()) : uint16_t(0);
    };
    ImageEntry e;
    e.texture = value(TextureColumn);
    e.left = value(LeftColumn);
    e.top = value(TopColumn);
    e.right = value(RightColumn);
    e.bottom = value(BottomColumn);
    const QTableWidgetItem* first = ui->acTxur->item(row, TextureColumn);
    const int extra = first ? first->data(ExtraRole).toInt() : 0;
    e.extra = {uint8_t(extra >> 8), uint8_t(extra)};
    return e;
}

QList<ImageEntry> ImageEditorDlg::Entries() const {
    QList<ImageEntry> entries;
    for (int row = 0; row < ui->acTxur->rowCount(); ++row)
        entries.append(RowEntry(row));
    return entries;
}

void ImageEditorDlg::CellChanged(QTableWidgetItem* item) {
    if (m_filling)
        return;
    const int row = item->row();
    // Each row is tracked by its texture-column item, which FillRow reuses, so the key stays valid
    // while the row exists.
    m_edited.insert(ui->acTxur->item(row, TextureColumn));
    if (item->column() == TextureColumn) {
        // A texture chosen anew is shown whole; the user narrows it from there.
        if (const auto whole = ImageEdit::WholeTexture(m_db, RowEntry(row).texture)) {
            ImageEntry e = *whole;
            // The hidden extra bytes survive a change of texture.
            e.extra = RowEntry(row).extra;
            FillRow(row, e);
        }
    } else if (!AcceptRow(row)) {
        // Numbers cannot be checked against a texture that is not there:
        // the row keeps what it held until a texture is chosen for it.
        FillRow(row, RowEntry(row, AcceptedRole));
        // Back as loaded, the row is stored as it was; an inserted one still needs its texture.
        const QTableWidgetItem* first = ui->acTxur->item(row, TextureColumn);
        if (!m_inserted.contains(first))
            m_edited.remove(first);
        QMessageBox::information(this, windowTitle(), MissingTexture(row));
    }
    ShowPreview(row);
}

QString ImageEditorDlg::MissingTexture(int row) const {
    return QString::asprintf("Row %d names TXUR%04X, which does not exist: choose a texture for it first.",
                             row + 1, RowEntry(row).texture);
}

bool ImageEditorDlg::AcceptRow(int row) {
    if (row < 0 || row >= ui->acTxur->rowCount())
        return false;
    ImageEntry e = RowEntry(row);
    // CorrectEntry may adjust e. The corrected values are then written back as accepted.
    if (!ImageEdit::CorrectEntry(m_db, e))
        return false;
    FillRow(row, e);
    // A checked row is no longer pending, so leaving it or pressing OK does not check it again.
    m_edited.remove(ui->acTxur->item(row, TextureColumn));
    ShowPreview(row);
    return true;
}

void ImageEditorDlg::CursorChanged(int row, int previous) {
    // Leaving an edited row accepts it, with the corrections.
    if (previous != row && previous >= 0 && previous < ui->acTxur->rowCount() &&
        m_edited.contains(ui->acTxur->item(previous, TextureColumn)))
        AcceptRow(previous);
    ShowPreview(row);
}

QImage ImageEditorDlg::TexturePicture(int texture) {
    // Each texture is decoded once per dialog and cached, null results included, so missing
    // textures are not decoded again.
    auto it = m_pictures.constFind(texture);
    if (it == m_pictures.constEnd())
        it = m_pictures.insert(texture, TexturePicture::LoadTexturePicture(m_db, texture));
    return *it;
}

void ImageEditorDlg::ShowPreview(int row) {
    // Resetting first means a row that cannot be shown leaves Preview() null.
    m_preview = QImage();
    QImage shown;
    if (row >= 0 && row < ui->acTxur->rowCount()) {
        const ImageEntry e = RowEntry(row);
        const QImage texture = TexturePicture(e.texture);
        // Computed in 64 bits, so width times height cannot overflow before the cap is checked.
        const qint64 pixels = qint64(e.width()) * e.height();
        // Missing textures, empty rectangles and cuts above MaxScaledPixels show nothing.
        if (!texture.isNull() && e.width() > 0 && e.height() > 0 && pixels <= PictureFit::MaxScaledPixels) {
            const QImage cut = texture.copy(e.left, e.top, e.width(), e.height());
            shown = PictureFit::Rescale(cut, ui->eiW->value(), ui->eiH->value());
            const QSize box = m_zoom->viewport()->size();
            // m_preview holds the picture fitted to the view's box on grey paper; the view itself
            // gets the unfitted picture.
            m_preview = PictureFit::FitToBox(shown, box.width(), box.height(), PreviewPaper);
        }
    }
    m_zoom->setPicture(shown);
}

// The preview pane zooms, and plays the slide show beside the list.
void ImageEditorDlg::BuildPreviewPane() {
    auto* pane = new QWidget(this);
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    m_zoom = new ZoomPictureView(pane);
    m_zoom->setBackground(PreviewPaper);
    auto* play = new QPushButton(pane);
    play->setObjectName(QStringLiteral("btPlay"));
    column->addWidget(m_zoom, 1);
    column->addWidget(play, 0, Qt::AlignLeft);
    // The designer's placeholder gives way to the pane. Its pointer is cleared so nothing touches
    // it, and m_zoom takes over its object name.
    ZoomPictureView::PutInPlaceOf(ui->icPrev, pane);
    ui->icPrev = nullptr;
    m_zoom->setObjectName(QStringLiteral("icPrev"));
    SlideShowPlayer::Show show;
    // The player asks through these callbacks each time, so it follows rows, time and the loop
    // flag as they are edited.
    show.count = [this] { return ui->acTxur->rowCount(); };
    show.interval = [this] { return ui->eiTime->value(); };
    show.loop = [this] { return (ui->dlFlag->currentData().toInt() & ImageRecord::FlagLoop) != 0; };
    show.slide = [this](int row) { ShowPreview(row); };
    // When the show ends, the preview returns to the current row.
    show.done = [this] { ShowPreview(ui->acTxur->currentRow()); };
    m_player = new SlideShowPlayer(play, show, this);
}

QImage ImageEditorDlg::Preview() const {
    return m_preview;
}

void ImageEditorDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The preview fills its box, which the layout has only now sized.
    ShowPreview(ui->acTxur->currentRow());
}

void ImageEditorDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // An image the head unit plays by itself plays as the editor opens, as it would on screen.
    if (!m_autostarted && (ui->dlFlag->currentData().toInt() & ImageRecord::FlagAutostart))
        m_player->play();
    // The flag is set after the first show, so hiding and reshowing the dialog does not start the
    // show again.
    m_autostarted = true;
}

void ImageEditorDlg::UpdateEnabling() {
    const int rows = ui->acTxur->rowCount();
    // With a single row, flag and time do not apply. With several rows, OK needs a positive time.
    ui->dlFlag->setEnabled(rows != 1);
    ui->eiTime->setEnabled(rows != 1);
    ui->btOk->setEnabled(rows == 1 || ui->eiTime->value() > 0);
    if (m_player)
        m_player->updateButton();
}

void ImageEditorDlg::BuildMenu(QMenu& menu) {
    const int rows = ui->acTxur->rowCount();
    const int selected = int(ui->acTxur->selectionModel()->selectedRows().size());
    menu.addAction(QStringLiteral("Insert"), this, &ImageEditorDlg::InsertRow);
    menu.addAction(QStringLiteral("Remove"), this, &ImageEditorDlg::RemoveSelectedRows)
        ->setEnabled(rows > 1 && selected < rows);
    menu.addAction(QStringLiteral("Modify"), this, &ImageEditorDlg::ModifyRow)->setEnabled(selected == 1);
}

void ImageEditorDlg::InsertRow() {
    QTableWidget* list = ui->acTxur;
    // A new row goes above the current row, or at the end when there is none.
    const int row = list->currentRow() >= 0 ? list->currentRow() : list->rowCount();
    // A new row starts on the first texture, whole.
    const ImageEntry fresh = ImageEdit::WholeTexture(m_db, m_delegate->FirstTexture()).value_or(ImageEntry{});
    m_filling = true;
    list->insertRow(row);
    m_filling = false;
    FillRow(row, fresh);
    // The row counts as both edited and inserted, so restoring its accepted values in CellChanged
    // cannot drop it from the pending check.
    m_edited.insert(list->item(row, TextureColumn));
    m_inserted.insert(list->item(row, TextureColumn));
    UpdateEnabling();
    list->setCurrentCell(row, TextureColumn);
    list->editItem(list->item(row, TextureColumn));
}

void ImageEditorDlg::RemoveSelectedRows() {
    QTableWidget* list = ui->acTxur;
    QList<int> rows;
    for (const QModelIndex& index : list->selectionModel()->selectedRows())
        rows.append(index.row());
    // Removing every row is refused.
    if (rows.isEmpty() || rows.size() >= list->rowCount())
        return;
    if (QMessageBox::question(this, windowTitle(), QStringLiteral("Delete selected image ?"),
                              QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    // Removing from the highest index down keeps earlier removals from shifting the rows still to
    // go: with rows 2 and 5, row 5 goes first and row 2 stays put.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : rows) {
        // Items leave both sets before removeRow deletes them, so the sets never keep pointers to
        // deleted items.
        m_edited.remove(list->item(row, TextureColumn));
        m_inserted.remove(list->item(row, TextureColumn));
        list->removeRow(row);
    }
    UpdateEnabling();
    ShowPreview(list->currentRow());
}

void ImageEditorDlg::ModifyRow() {
    const int row = ui->acTxur->currentRow();
    if (row >= 0)
        ui->acTxur->editItem(ui->acTxur->item(row, TextureColumn));
}

void ImageEditorDlg::Store() {
    QTableWidget* list = ui->acTxur;
    if (QWidget* editor = list->indexWidget(list->currentIndex())) {
        emit m_delegate->commitData(editor); // a value still being typed counts
        emit m_delegate->closeEditor(editor);
    }
    // Every row still pending is checked. The first that fails stops the store with its message,
    // and the dialog stays open.
    for (int row = 0; row < list->rowCount(); ++row) {
        if (m_edited.contains(list->item(row, TextureColumn)) && !AcceptRow(row)) {
            QMessageBox::information(this, windowTitle(), MissingTexture(row));
            return;
        }
    }
    // Starting from the loaded record keeps the fields this dialog does not edit.
    ImageSettings s = ImageEdit::FromRecord(m_record);
    s.width = ui->eiW->value();
    s.height = ui->eiH->value();
    // Drop lists that show nothing keep the stored code.
    if (ui->dlStretchH->currentIndex() >= 0)
        s.hStretch = ui->dlStretchH->currentData().toInt();
    if (ui->dlStretchV->currentIndex() >= 0)
        s.vStretch = ui->dlStretchV->currentData().toInt();
    if (ui->dlFlag->currentIndex() >= 0)
        s.flags = ui->dlFlag->currentData().toInt();
    s.time = ui->eiTime->value();
    s.entries = Entries();
    // A record with no entries is never stored; OK then does nothing.
    if (s.entries.isEmpty())
        return;
    // The dialog closes only when the store succeeds.
    if (ImageEdit::Store(m_db, m_image, s))
        accept();
}
