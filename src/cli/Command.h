#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// Exit statuses shared by every vxgtool command.
enum ExitStatus { ExitOk = 0, ExitFailure = 1, ExitUsage = 2 };

// One vxgtool command. Each command lives in its own Cmd*.cpp file and
// registers itself with a static CommandRegistrar, so adding one touches no
// other file.
struct Command {
    QString name;
    QString usage;    // argument synopsis, e.g. "FILE [--json]"
    QString summary;  // one line for --help
    // Receives the arguments after the command name; returns an ExitStatus.
    std::function<int(const QStringList&)> run;
    // Draws text (desktop fonts need a QGuiApplication); every other command
    // runs on a plain QCoreApplication.
    bool needsFonts = false;
};

class CommandRegistry {
public:
    static void Add(Command command);
    static const Command* Find(const QString& name);
    static QList<Command> All();  // sorted by name
};

struct CommandRegistrar {
    explicit CommandRegistrar(Command command) { CommandRegistry::Add(std::move(command)); }
};
