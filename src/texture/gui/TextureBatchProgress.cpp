/*
 * Wraps a window-modal progress dialog that a batch drives through Step. The dialog neither hides
 * nor resets itself on reaching count.
 */
#include "texture/gui/TextureBatchProgress.h"

#include <QProgressDialog>

namespace {
constexpr int ShowAtOnceAbove = 2;
}

TextureBatchProgress::TextureBatchProgress(QWidget* parent, const QString& title, int count)
    : m_dialog(std::make_unique<QProgressDialog>(QString(), QStringLiteral("Cancel"), 0, count, parent))
{
    m_dialog->setWindowTitle(title);
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    // With more than two textures the window shows at once; with fewer it shows only when Qt
    // expects the batch to take over two seconds.
    m_dialog->setMinimumDuration(count > ShowAtOnceAbove ? 0 : 2000);
    m_dialog->setValue(0);
}

TextureBatchProgress::~TextureBatchProgress() = default;

bool TextureBatchProgress::Step(int done, const QString& text)
{
    m_dialog->setLabelText(text);
    m_dialog->setValue(done);  // also lets the window repaint and hear Cancel
    return !m_dialog->wasCanceled();
}

bool TextureBatchProgress::cancelled() const { return m_dialog->wasCanceled(); }
