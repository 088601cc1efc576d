/*
 * Holds every command in one list kept inside a function, so the list is built on first use
 * whatever the order of static initialisation. Find returns the first command of a name, and All
 * returns a copy sorted by name.
 */
#include "cli/Command.h"
#include <algorithm>

namespace {
QList<Command>& registry() {
    static QList<Command> commands;
    return commands;
}
} // namespace

void CommandRegistry::Add(Command command) {
    // Every command that writes gets a required -o here, so no command declares it itself.
    if (command.writesOut)
        command.options.append(
            CommandOption::Text(
                QStringLiteral("-o"), QStringLiteral("OUT"),
                QStringLiteral("the database to write (bzip2-compressed when it ends in .bz2); "
                               "may be the input"))
                .Required());
    registry().append(std::move(command));
}

const Command* CommandRegistry::Find(const QString& name) {
    for (const Command& c : registry())
        if (c.name == name)
            return &c;
    return nullptr;
}

QList<Command> CommandRegistry::All() {
    QList<Command> all = registry();
    std::sort(all.begin(), all.end(), [](const Command& a, const Command& b) { return a.name < b.name; });
    return all;
}
