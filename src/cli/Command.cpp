/*
 * Builds a command's synopsis from its declaration and looks options up by name.
 */
#include "cli/Command.h"

QString Command::usage() const {
    QStringList parts;
    if (!arguments.isEmpty())
        parts.append(arguments);
    QStringList shownWith; // the second of each exclusive pair, shown with the first
    // An option already in shownWith adds nothing, so a pair that names each other is listed once.
    for (const CommandOption& o : options)
        if (!o.excludes.isEmpty() && !shownWith.contains(o.name))
            shownWith.append(o.excludes);
    for (const CommandOption& o : options) {
        if (shownWith.contains(o.name))
            continue;
        QString text = o.synopsis();
        // The first of a pair shows as first|second; a repeatable option gets ... after its
        // brackets.
        if (!o.excludes.isEmpty())
            text += u'|' + o.excludes;
        if (!o.required)
            text = u'[' + text + u']';
        if (o.repeatable)
            text += QStringLiteral("...");
        parts.append(text);
    }
    return parts.join(u' ');
}

// Returns a pointer into options, or nullptr when no option has exactly that name.
const CommandOption* Command::FindOption(const QString& name) const {
    for (const CommandOption& o : options)
        if (o.name == name)
            return &o;
    return nullptr;
}
