#pragma once
#include <QFileDialog>

// The folder chooser of the theme folder entries. For an export it also
// takes the name of a folder that does not exist yet and makes it, as the
// title promises ("a new or empty folder"), where the plain chooser says
// "Directory not found".
class FolderDialog : public QFileDialog {
    Q_OBJECT
  public:
    FolderDialog(QWidget* parent, const QString& caption, bool createsFolder);

    void accept() override;

  private:
    bool m_createsFolder;
};
