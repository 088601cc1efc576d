#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <initializer_list>

class QWidget;

// Builds container bytes by hand, field by field, so a fixture reads like the
// file it stands for.
class Bytes {
  public:
    Bytes& be32(uint32_t v);
    Bytes& be16(uint16_t v);
    Bytes& raw(const QByteArray& b);
    Bytes& zeros(int n) { return raw(QByteArray(n, '\0')); }
    // The 24-byte header with the given name and total (in words).
    Bytes& header(uint32_t totalWords, const QByteArray& name = "TEST");
    Bytes& section(const QByteArray& name, uint32_t sizeWords, uint32_t count);
    Bytes& entries(std::initializer_list<uint32_t> values);
    operator QByteArray() const { return m_bytes; }
    const QByteArray& bytes() const { return m_bytes; }
    qsizetype size() const { return m_bytes.size(); }

  private:
    QByteArray m_bytes;
};

namespace TestSupport {
// Writes bytes to a file; returns false on failure.
bool WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);
// Runs the built vxgtool; returns its exit code, filling stdout and stderr.
int RunTool(const QStringList& args, QByteArray* out = nullptr, QByteArray* err = nullptr);
// Answers the next modal dialog or message box that opens: `answer` receives
// it once it is the active modal widget. Polls until `timeoutMs`.
void AnswerNextModal(std::function<void(QWidget*)> answer, int timeoutMs = 30000);
// Picks `path` in the file dialog `w` and presses its accept button. When
// the dialog would not pick exactly that file it is rejected instead, so the
// test fails on its checks rather than waiting on a "File not found" box.
// Returns whether the file was accepted.
bool AcceptFileDialog(QWidget* w, const QString& path);
// Clicks the message box button with the given standard role and returns its text.
void ClickMessageBox(QWidget* box, int standardButton, QString* text = nullptr);
} // namespace TestSupport
