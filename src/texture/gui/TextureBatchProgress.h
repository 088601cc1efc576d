#pragma once
#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

// The progress window of a texture batch: shown at once for more than two
// textures, with a Cancel button that stops the batch after the current
// texture.
class TextureBatchProgress {
public:
    TextureBatchProgress(QWidget* parent, const QString& title, int count);
    ~TextureBatchProgress();

    // Before texture number `done`: false once the user cancelled.
    bool Step(int done, const QString& text);
    bool cancelled() const;

private:
    std::unique_ptr<QProgressDialog> m_dialog;
};
