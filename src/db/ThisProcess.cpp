#include "db/ThisProcess.h"

#include <QDir>
#include <QFile>

#include <thread>

#if defined(Q_OS_UNIX) && !defined(VXG_PORTABLE_FALLBACK)
#include <cerrno>
#include <csignal>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <sched.h>
#endif
#endif

int ThisProcess::UsableCores() {
#if defined(__linux__) && !defined(VXG_PORTABLE_FALLBACK)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
        return qMax(1, CPU_COUNT(&set));
#endif
    return int(qMax(1u, std::thread::hardware_concurrency()));
}

namespace {

int ColumnsVariable() {
    bool ok = false;
    const int columns = qEnvironmentVariableIntValue("COLUMNS", &ok);
    return ok && columns > 0 ? columns : 0;
}

} // namespace

#if defined(Q_OS_UNIX) && !defined(VXG_PORTABLE_FALLBACK)

int ThisProcess::TerminalColumns() {
    struct winsize size {};
    if (::isatty(STDOUT_FILENO) && ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return ColumnsVariable();
}

void ThisProcess::ReportSizeLimitAsError() {
    ::signal(SIGXFSZ, SIG_IGN);
}

QString ThisProcess::PrivateRuntimeFolder() {
    const QString dir = QDir::tempPath() + QStringLiteral("/runtime-") + QString::number(::getuid());
    const QByteArray name = QFile::encodeName(dir);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    // The name is predictable in a folder everyone writes to: a folder found
    // there is taken only when it is a real folder of this user's that nobody
    // else can enter, never a link or someone else's.
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() ||
        (st.st_mode & 077) != 0)
        return {};
    return dir;
}

#else

int ThisProcess::TerminalColumns() {
    return ColumnsVariable();
}

void ThisProcess::ReportSizeLimitAsError() {}

QString ThisProcess::PrivateRuntimeFolder() {
    return {};
}

#endif
