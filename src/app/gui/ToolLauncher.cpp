#include "app/gui/ToolLauncher.h"

#include "db/GraphicDB.h"
#include "gui/ViewHost.h"
#include "texture/ImagePicture.h"
#include "tools/gui/CarShapeDlg.h"
#include "tools/gui/CompassDlg.h"
#include "tools/gui/MainPageBkgDlg.h"
#include "tools/gui/RecolourDlg.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QSignalBlocker>

namespace {
const QString ToolsText = QStringLiteral("Tools");
}

ToolLauncher::ToolLauncher(QComboBox* btTool, ViewHost& host, QObject* parent)
    : QObject(parent), m_button(btTool), m_host(host) {
    connect(m_button, &QComboBox::activated, this, [this](int index) { runTool(m_button->itemText(index)); });
    Refill();
}

QStringList ToolLauncher::Entries(const GraphicDB& db) {
    const int section = ImagePicture::ImageSection(db);
    QStringList entries;
    if (db.HasElement(section, 791))
        entries << QStringLiteral("1-Car shape");
    if (db.HasElement(section, 0))
        entries << QStringLiteral("2-Main page background");
    if (db.HasElement(section, 434))
        entries << QStringLiteral("3-Compass");
    if (db.GetElementCount(db.FindSection("TXUR")) > 0 || db.GetElementCount(db.FindSection("TXCO")) > 0)
        entries << QStringLiteral("4-Recolour theme...");
    return entries;
}

void ToolLauncher::Refill() {
    const QSignalBlocker block(m_button);
    m_button->clear();
    m_button->addItem(ToolsText);
    const QStringList entries = Entries(m_host.database());
    m_button->addItems(entries);
    m_button->setCurrentIndex(0);
    m_button->setEnabled(!entries.isEmpty());
    FitPopup();
}

void ToolLauncher::FitPopup() {
    // The button keeps its place in the bar; only the list that drops from it
    // grows, so every entry reads in full whatever the font and the style.
    QAbstractItemView* list = m_button->view();
    int width = list->sizeHintForColumn(0) + 2 * list->frameWidth();
    if (m_button->count() > m_button->maxVisibleItems())
        width += list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    list->setMinimumWidth(width);
}

bool ToolLauncher::runTool(const QString& entry) {
    const QChar first = entry.isEmpty() ? QChar() : entry.front();
    GraphicDB& db = m_host.database();
    QWidget* parent = m_host.window();
    if (first == u'1') {
        CarShapeDlg dialog(db, parent);
        run(dialog);
    } else if (first == u'2') {
        MainPageBkgDlg dialog(db, parent);
        run(dialog);
    } else if (first == u'3') {
        CompassDlg dialog(db, parent);
        run(dialog);
    } else if (first == u'4') {
        RecolourDlg dialog(db, parent);
        run(dialog);
    } else {
        return false;
    }
    m_host.BuildSectionTree(-1);
    return true;
}

void ToolLauncher::run(ToolDialog& dialog) {
    dialog.setPictureFolder(m_host.pictureFolder());
    if (m_hook)
        m_hook(dialog);
    {
        // The button reads "Tools" while the tool runs, not an entry cut to its width.
        const QSignalBlocker block(m_button);
        m_button->setCurrentIndex(0);
    }
    const bool accepted = dialog.exec() == QDialog::Accepted;
    m_host.setPictureFolder(dialog.pictureFolder());
    if (accepted && !dialog.report().isEmpty())
        m_host.showStatus(dialog.report());
    // The keyboard comes back to the editor, not to whichever window the
    // window manager picks once the dialog is gone.
    if (QWidget* window = m_host.window()) {
        window->raise();
        window->activateWindow();
    }
}
