// The vxgtool program. It runs the commands linked into it (those that only
// read or copy a database) itself, on the core library alone, and hands
// every other command line to the library holding all commands, loaded from
// the program's own folder.
#include "cli/Command.h"
#include "cli/ToolMain.h"

#include <QTextStream>

#include <climits>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

namespace {

std::string moduleBesideProgram() {
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return {};
    const std::string path(self, size_t(n));
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    return path.substr(0, slash + 1) + "libvxgtool-commands.so";
}

int runAllCommands(int argc, char** argv) {
    const std::string path = moduleBesideProgram();
    // Lazy binding, as for the program's own calls: most of the library's
    // functions are never called by one command.
    void* module = path.empty() ? nullptr : dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    using Entry = int (*)(int, char**);
    auto entry = module ? reinterpret_cast<Entry>(dlsym(module, "vxgtool_main")) : nullptr;
    if (!entry) {
        const char* why = dlerror();
        QTextStream(stderr) << "vxgtool: cannot load its commands: "
                            << (why ? why : "no program path to find them beside") << '\n';
        return ExitFailure;
    }
    return entry(argc, argv);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || !CommandRegistry::Find(QString::fromLocal8Bit(argv[1])))
        return runAllCommands(argc, argv);
    return ToolMain::Run(argc, argv, [](const Command*, int& n, char** v) {
        return std::make_unique<QCoreApplication>(n, v);
    });
}
