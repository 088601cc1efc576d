#pragma once
#include <QCoreApplication>
#include <functional>
#include <memory>

struct Command;

// What vxgtool does with its command line once its commands are at hand:
// help, version, then the named command. `makeApp` makes the application
// object the named command needs (null when there is no such command).
class ToolMain {
  public:
    using MakeApp =
        std::function<std::unique_ptr<QCoreApplication>(const Command* command, int& argc, char** argv)>;
    static int Run(int& argc, char** argv, const MakeApp& makeApp);
};
