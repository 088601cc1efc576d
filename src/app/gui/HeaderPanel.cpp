/*
 * Links the header fields to the database: Show writes the header into the widgets, and the edit
 * handlers turn user changes into HeaderEditCommands on the database's history, whose redo and
 * undo call Show again. m_showing and a signal blocker keep Show's own writes from being taken as
 * edits.
 */
#include "app/gui/HeaderPanel.h"
#include "app/gui/HeaderEditCommand.h"
#include "db/GraphicDB.h"

#include <QDateEdit>
#include <QLineEdit>

HeaderPanel::HeaderPanel(GraphicDB& db, QLineEdit& sign, QLineEdit& name, QDateEdit& date, QObject* parent)
    : QObject(parent), m_db(db), m_sign(sign), m_name(name), m_date(date) {
    // The name is taken when editing finishes, the date on every change.
    connect(&m_name, &QLineEdit::editingFinished, this, &HeaderPanel::NameEdited);
    connect(&m_date, &QDateEdit::dateChanged, this, &HeaderPanel::DateEdited);
}

void HeaderPanel::Show() {
    const QSignalBlocker guard(&m_date);
    m_showing = true;
    const DbHeader h = m_db.GetHeader();
    const char* raw = reinterpret_cast<const char*>(h.bytes.data());
    // The signature is at most the first 8 header bytes, ending at the first zero byte.
    m_sign.setText(QString::fromLatin1(raw, int(qstrnlen(raw, 8))));
    m_name.setText(QString::fromLatin1(h.name()));
    // A date the calendar cannot show leaves the field as it was; the header keeps its bytes.
    const QDate date(h.year(), h.month(), h.day());
    if (date.isValid())
        m_date.setDate(date);
    m_name.setEnabled(true);
    m_date.setEnabled(true);
    m_showing = false;
}

void HeaderPanel::CommitEdits() {
    NameEdited();
}

void HeaderPanel::NameEdited() {
    if (m_showing || !m_name.isEnabled())
        return;
    // Latin-1 and cut to 8 bytes, so "ABCDEFGHIJ" is stored as "ABCDEFGH".
    const QByteArray name = m_name.text().toLatin1().left(8);
    DbHeader h = m_db.GetHeader();
    // An unchanged name pushes nothing, so committing before a save adds no empty undo step.
    if (h.name() == name)
        return;
    h.setName(name);
    // push runs redo at once, which sets the header and calls Show.
    m_db.history()->push(new HeaderEditCommand(m_db, HeaderEditCommand::Name, h, [this] { Show(); }));
}

void HeaderPanel::DateEdited() {
    if (m_showing || !m_date.isEnabled())
        return;
    const QDate d = m_date.date();
    DbHeader h = m_db.GetHeader();
    h.setDate(d.day(), d.month(), d.year());
    // Whole headers are compared, so picking the date already stored adds no step.
    if (h == m_db.GetHeader())
        return;
    m_db.history()->push(new HeaderEditCommand(m_db, HeaderEditCommand::Date, h, [this] { Show(); }));
}
