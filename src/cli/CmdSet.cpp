/*
 * Implements the "set" command, which changes one field of one element. It loads FILE, resolves
 * SECTION, checks INDEX against that section's element count, and looks FIELD up in the layout of
 * the section's type. It then parses VALUE for that field and stores the result. Each refusal is
 * reported on stderr and returns failure before anything is saved. The database is saved only
 * after a successful store.
 */
#include "catalog/ElementLocator.h"
#include "catalog/FieldInput.h"
#include "catalog/FieldStore.h"
#include "catalog/SectionTypes.h"
#include "cli/CliArgs.h"
#include "cli/Command.h"
#include "cli/CommandContext.h"
#include "db/GraphicDB.h"

#include <QTextStream>

// Each command file has a namespace of its own: they compile together in groups.
namespace CmdSet {

namespace {

// Prints the message on stderr and hands back the failure status, so each check can end in a
// single return.
int fail(const QString& message) {
    QTextStream(stderr) << message << '\n';
    return ExitFailure;
}

// Builds the quoted, comma-separated names of the editable fields, for example "a", "b"; it
// returns "none" when the layout has no editable field.
QString editableFields(FieldTable layout) {
    QStringList names;
    for (const FieldDesc& f : layout)
        if (f.editable())
            names << QLatin1Char('"') + QLatin1String(f.name) + QLatin1Char('"');
    return names.isEmpty() ? QStringLiteral("none") : names.join(QStringLiteral(", "));
}

int run(CommandContext& context) {
    const CliArgs& args = context.args();
    const QStringList& p = args.positional();
    // INDEX is parsed before FILE is loaded, so a malformed index is a usage error that costs no
    // load.
    const std::optional<int> index = ElementLocator::Index(p[2]);
    if (!index)
        return context.UsageError(QStringLiteral("bad element index %1").arg(p[2]));

    GraphicDB db;
    if (!context.Load(db, p[0]))
        return ExitFailure;
    const int section = ElementLocator::Section(db, p[1]);
    if (section < 0)
        return fail(QStringLiteral("No section %1 in %2").arg(p[1], p[0]));
    const QByteArray sectionName = db.GetSectionName(section);
    // The index is checked against the section's element count; for example, index 5 in a section
    // of 5 elements is refused.
    if (*index >= db.GetElementCount(section))
        return fail(QStringLiteral("Element index out of range: %1 (section %2 has %3 elements)")
                        .arg(p[2], QString::fromLatin1(sectionName))
                        .arg(db.GetElementCount(section)));

    // The section name chooses both the type and the layout within that type.
    const FieldTable layout = SectionTypes::ForSection(sectionName).Layout(sectionName);
    // The lookup covers the whole layout; the editable names appear only in the refusal message.
    const FieldDesc* field = ViewParameter::FindField(layout, p[3]);
    if (!field)
        return fail(QStringLiteral("No field named '%1' in %2 elements; editable fields: %3")
                        .arg(p[3], QString::fromLatin1(sectionName), editableFields(layout)));
    // Parsing follows the field's description, so the same text can be accepted for one field and
    // refused for another.
    const FieldInput::Parsed parsed = FieldInput::Parse(*field, p[4]);
    if (!parsed.ok)
        return fail(parsed.error);
    // Any result other than Stored is turned into a message by FieldStore::Message from the field
    // and the parsed cell.
    const FieldStore::Result stored = FieldStore::Store(db, section, *index, *field, parsed.cell);
    if (stored != FieldStore::Stored)
        return fail(FieldStore::Message(stored, *field, parsed.cell));
    return context.Save(db) ? ExitOk : ExitFailure;
}

const CommandRegistrar registrar({QStringLiteral("set"),
                                  QStringLiteral("FILE SECTION INDEX FIELD VALUE"),
                                  5,
                                  5,
                                  QStringLiteral("change one field of an element and save (OUT may be FILE)"),
                                  {},
                                  true,
                                  run});

} // namespace

} // namespace CmdSet
