#pragma once
#include "font/FontFill.h"

#include <QDialog>
#include <QImage>
#include <memory>

namespace Ui {
class FillFromDesktop;
}
class GraphicDB;

// Asks for a desktop font family, the FONT element (or all) and the rows
// to trim, shows the glyphs the base fonts would gain, and on OK adds them:
// the rebuilt base fonts are one undo step.
class FillFromDesktopDlg : public QDialog {
    Q_OBJECT
  public:
    FillFromDesktopDlg(GraphicDB& db, QWidget* parent = nullptr);
    ~FillFromDesktopDlg() override;

    FontFill::Options options() const;
    // The glyphs the choices would add, one row per base font.
    QImage preview() const;
    // What the accepted fill did, for the status bar.
    QString outcome() const { return m_outcome; }

    void accept() override;

  private:
    void updatePreview();
    // The base fonts and FONT elements alone, to try a fill on.
    bool TryOn(GraphicDB& copy, QByteArray& bytes) const;
    static QString Describe(const FontFill::Result& result);

    std::unique_ptr<Ui::FillFromDesktop> ui;
    GraphicDB& m_db;
    QString m_outcome;
};
