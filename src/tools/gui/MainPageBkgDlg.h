#pragma once
#include "tools/MainPageTool.h"
#include "tools/gui/ToolDialog.h"

#include <QColor>
#include <memory>

namespace Ui {
class MainPageBkg;
}

// The main page background tool: part of the user's picture stretched over
// the whole page, an optional decoration drawn over it in a chosen colour,
// written back cut into the page's pieces on OK.
class MainPageBkgDlg : public ToolDialog {
    Q_OBJECT
  public:
    explicit MainPageBkgDlg(GraphicDB& db, QWidget* parent = nullptr);
    ~MainPageBkgDlg() override;

    const QImage& composed() const { return m_composed; }
    QColor colour() const { return m_colour; }
    void setColour(const QColor& colour);

    void ComposeMainPage();
    void StoreMainPage();

  private:
    void load();
    void decorationChanged();
    void chooseColour();
    CropFields cropFields() const;

    std::unique_ptr<Ui::MainPageBkg> m_ui;
    MainPageTool m_tool;
    QImage m_source;
    QImage m_composed;
    QColor m_colour{255, 255, 255};
};
