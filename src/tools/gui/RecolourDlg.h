#pragma once
#include "tools/RecolourBatch.h"
#include "tools/RecolourScope.h"
#include "tools/RecolourSettings.h"
#include "tools/gui/ToolDialog.h"

#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class Recolour;
}
class RecolourThumbnails;

// The recolour tool: hue, saturation and lightness for textures, text colours
// and widget colours at once. The preview recolours small thumbnails as the
// numbers change; OK works the textures themselves on every core, with a
// progress window whose Cancel leaves the database as it was, and stores the
// result as one undo step.
class RecolourDlg : public ToolDialog {
    Q_OBJECT
  public:
    explicit RecolourDlg(GraphicDB& db, QWidget* parent = nullptr);
    ~RecolourDlg() override;

    RecolourSettings settings() const;
    void setSettings(const RecolourSettings& settings);
    // Nothing while the texture list cannot be read.
    std::optional<RecolourScope> scope() const;

    // Tiles in the preview grid and rows in the colour list.
    int previewTiles() const;
    int previewColours() const;
    // Waits until every thumbnail is made (tests).
    void waitForThumbnails();

    // Asked while OK works (done, total); false cancels (tests).
    void setProgressHook(std::function<bool(int, int)> hook) { m_progressHook = std::move(hook); }
    const RecolourBatch::Result& lastResult() const { return m_result; }

    void UpdatePreview();
    // The OK path: false when cancelled or nothing could be done (the dialog stays open).
    bool StoreRecolour();

  private:
    void link(class QSlider* slider, class QSpinBox* spin);
    void schedulePreview();
    void scopeChanged();
    void previewTextures(const RecolourTransform& transform);
    void previewColours(const RecolourTransform& transform);
    void showPhotos();
    bool progress(class QProgressDialog& window, int done, int total);

    std::unique_ptr<Ui::Recolour> m_ui;
    std::unique_ptr<RecolourThumbnails> m_thumbs;
    QList<int> m_scopeTextures; // ascending
    QTimer m_previewTimer;
    QTimer m_scanTimer;
    int m_shownMade = -1;
    RecolourBatch::Result m_result;
    std::function<bool(int, int)> m_progressHook;
};
