#include "TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

Bytes& Bytes::be32(uint32_t v) {
    const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    m_bytes.append(b, 4);
    return *this;
}

Bytes& Bytes::be16(uint16_t v) {
    const char b[2] = {char(v >> 8), char(v)};
    m_bytes.append(b, 2);
    return *this;
}

Bytes& Bytes::raw(const QByteArray& b) {
    m_bytes.append(b);
    return *this;
}

Bytes& Bytes::header(uint32_t totalWords, const QByteArray& name) {
    raw("GDBF2000").raw(name.leftJustified(8, '\0', true));
    m_bytes.append(char(0)).append(char(1)).append(char(1)).append(char(9));
    return be32(totalWords);
}

Bytes& Bytes::section(const QByteArray& name, uint32_t sizeWords, uint32_t count) {
    return raw(name.leftJustified(8, '\0', true)).be32(sizeWords).be32(count);
}

Bytes& Bytes::entries(std::initializer_list<uint32_t> values) {
    for (uint32_t v : values)
        be32(v);
    return *this;
}

namespace TestSupport {

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int RunTool(const QStringList& args, QByteArray* out, QByteArray* err) {
    QProcess p;
    p.start(QStringLiteral(VXGTOOL_PATH), args);
    if (!p.waitForFinished(300000))
        return -1;
    if (out)
        *out = p.readAllStandardOutput();
    if (err)
        *err = p.readAllStandardError();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

namespace {
// The dialog answered last: it can stay the active modal widget for a moment
// after its button was clicked, and must not be answered twice.
QPointer<QWidget> lastAnswered;
} // namespace

void AnswerNextModal(std::function<void(QWidget*)> answer, int timeoutMs) {
    auto* timer = new QTimer;
    auto remaining = std::make_shared<int>(timeoutMs / 20);
    QObject::connect(timer, &QTimer::timeout, [timer, answer, remaining] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && modal != lastAnswered) {
            timer->stop();
            timer->deleteLater();
            lastAnswered = modal;
            answer(modal);
        } else if (--*remaining <= 0) {
            // Nothing to answer came: close whatever is modal so the test
            // fails on its checks instead of hanging.
            timer->stop();
            timer->deleteLater();
            if (QWidget* stuck = QApplication::activeModalWidget())
                stuck->close();
        }
    });
    timer->start(20);
}

bool AcceptFileDialog(QWidget* w, const QString& path) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    if (!dialog) {
        if (w)
            w->close();
        return false;
    }
    // selectFile() leaves the typed name alone while the name field has the
    // focus, and whether it has it yet depends on how soon the window became
    // active: on a busy machine the dialog went on looking for the name it
    // had proposed. So the name is typed, as a user would.
    const QFileInfo file(path);
    dialog->selectFile(file.absoluteFilePath());
    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        name && name->text() != file.fileName())
        name->setText(file.fileName());
    // A dialog for existing files answers a missing one with a box of its own.
    const bool mustExist =
        dialog->fileMode() == QFileDialog::ExistingFile || dialog->fileMode() == QFileDialog::ExistingFiles;
    if ((mustExist && !file.exists()) || dialog->selectedFiles() != QStringList{file.absoluteFilePath()}) {
        dialog->reject();
        return false;
    }
    static_cast<QDialog*>(dialog)->accept(); // QFileDialog's own accept is protected
    return true;
}

void ClickMessageBox(QWidget* widget, int standardButton, QString* text) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    if (!box)
        return;
    if (text)
        *text = box->text();
    if (QAbstractButton* b = box->button(QMessageBox::StandardButton(standardButton)))
        b->click();
}

} // namespace TestSupport
