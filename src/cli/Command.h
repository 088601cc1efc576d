#pragma once
#include "cli/CommandOption.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class CommandContext;

// Exit statuses shared by every vxgtool command.
enum ExitStatus { ExitOk = 0, ExitFailure = 1, ExitUsage = 2 };

// One vxgtool command, declared once: the parser, COMMAND --help, --help,
// the manual page and the bash completion are all written from this. Each
// command lives in its own Cmd*.cpp file and registers itself with a static
// CommandRegistrar, so adding one touches no other file.
struct Command {
    QString name;
    QString arguments; // the positional arguments as the synopsis shows them: "FILE DIR [INDEX...]"
    int minArguments = 0;
    int maxArguments = 0; // -1: unbounded
    QString summary;      // one line for --help
    QList<CommandOption> options;
    // Writes a database to the required "-o OUT" (declared for the command
    // by the registry, shown last in the synopsis).
    bool writesOut = false;
    // Receives the arguments as checked against the declaration; returns an ExitStatus.
    std::function<int(CommandContext&)> run;
    // Draws text (desktop fonts need a QGuiApplication); every other command
    // runs on a plain QCoreApplication.
    bool needsFonts = false;

    // "FILE [--json]": the arguments and every option.
    QString usage() const;
    const CommandOption* FindOption(const QString& name) const;
};

class CommandRegistry {
  public:
    static void Add(Command command);
    static const Command* Find(const QString& name);
    static QList<Command> All(); // sorted by name
};

struct CommandRegistrar {
    explicit CommandRegistrar(Command command) { CommandRegistry::Add(std::move(command)); }
};
