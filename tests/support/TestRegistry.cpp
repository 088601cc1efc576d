#include "TestRegistry.h"

#include <QApplication>
#include <QFileInfo>
#include <QMap>
#include <cstdio>
#include <vector>

namespace {
struct Entry {
    const char* sourceFile = nullptr;
    bool gui = false;
    TestRegistry::Run run = nullptr;
};

// Filled by static initialisers of the test files, before main.
QMap<QString, Entry>& Entries() {
    static QMap<QString, Entry> entries;
    return entries;
}

QString& CurrentName() {
    static QString name;
    return name;
}
} // namespace

bool TestRegistry::Add(const char* sourceFile, bool gui, Run run) {
    Entries().insert(QFileInfo(QString::fromLocal8Bit(sourceFile)).completeBaseName(),
                     {sourceFile, gui, run});
    return true;
}

QString TestRegistry::Current() {
    return CurrentName();
}

std::unique_ptr<QCoreApplication> TestRegistry::MakeApplication(int& argc, char** argv, bool gui) {
    std::unique_ptr<QCoreApplication> application;
    if (gui)
        application = std::make_unique<QApplication>(argc, argv);
    else
        application = std::make_unique<QCoreApplication>(argc, argv);
    application->setAttribute(Qt::AA_Use96Dpi, true);
    return application;
}

int TestRegistry::Main(int argc, char** argv) {
    const QString name = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const auto found = Entries().constFind(name);
    if (found == Entries().constEnd()) {
        std::fprintf(stderr, "usage: %s TEST [Qt Test options and functions]\ntests:\n",
                     argc > 0 ? argv[0] : "vxgtests");
        for (auto it = Entries().constBegin(); it != Entries().constEnd(); ++it)
            std::fprintf(stderr, "  %s\n", qPrintable(it.key()));
        return 2;
    }
    CurrentName() = name;
    // Settings, logs and the like are named after the program; each test keeps
    // the name it had as a program of its own, so tests running side by side
    // never share a settings file.
    QCoreApplication::setApplicationName(name);
    s_sourceFile = found->sourceFile;
    // The test's own arguments follow its name; the program's path stays first.
    std::vector<char*> arguments{argv[0]};
    arguments.insert(arguments.end(), argv + 2, argv + argc);
    int count = int(arguments.size());
    arguments.push_back(nullptr);
    return found->run(count, arguments.data(), found->gui);
}
