#pragma once
#include <QObject>

class GraphicDB;
class QDateEdit;
class QLineEdit;

// The database header above the tree: its signature, internal name and
// date. A changed name or date is an undoable step at once, so an edited
// header counts as a change like any other.
class HeaderPanel : public QObject {
    Q_OBJECT
  public:
    HeaderPanel(GraphicDB& db, QLineEdit& sign, QLineEdit& name, QDateEdit& date, QObject* parent = nullptr);

    // Shows the open database's header and lets the user edit it.
    void Show();
    // Takes a name still being typed, before a save or a question about saving.
    void CommitEdits();

  private:
    void NameEdited();
    void DateEdited();

    GraphicDB& m_db;
    QLineEdit& m_sign;
    QLineEdit& m_name;
    QDateEdit& m_date;
    bool m_showing = false;
};
