// The vxgtool program: every command, run headless.
#include "cli/Command.h"
#include "cli/ToolMain.h"
#include "db/ThisProcess.h"

#include <QFile>
#include <QGuiApplication>

namespace {

// Pictures and fonts need a GUI application object, but never a display.
void prepareHeadlessGui() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString dir = ThisProcess::PrivateRuntimeFolder();
        if (!dir.isEmpty())
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir));
    }
}

// Only commands that draw text pay for the GUI application and its fonts.
std::unique_ptr<QCoreApplication> makeApp(const Command* command, int& argc, char** argv) {
    if (command && command->needsFonts) {
        prepareHeadlessGui();
        return std::make_unique<QGuiApplication>(argc, argv);
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

} // namespace

int main(int argc, char** argv) {
    return ToolMain::Run(argc, argv, makeApp);
}
