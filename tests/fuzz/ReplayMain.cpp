// Replays a fuzz target's corpus without libFuzzer: every file under the
// folders (or the files) named on the command line goes through the target
// once. Built with the normal compiler, so ctest catches a regression on any
// input ever kept, crash inputs included, in a few seconds.
#include "FuzzInput.h"

#include <QDirIterator>
#include <QFile>
#include <QStringList>
#include <cstdio>

namespace {
QStringList FilesUnder(const QString& path) {
    QStringList files;
    if (QFileInfo(path).isFile())
        return {path};
    QDirIterator it(path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    files.sort();
    return files;
}
} // namespace

int main(int argc, char** argv) {
    int count = 0;
    for (int i = 1; i < argc; ++i) {
        for (const QString& name : FilesUnder(QString::fromLocal8Bit(argv[i]))) {
            QFile file(name);
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(name));
                return 1;
            }
            const QByteArray bytes = file.readAll();
            std::fprintf(stderr, "%s\n", qPrintable(name)); // the last name printed is the culprit of a crash
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
            ++count;
        }
    }
    std::printf("%d inputs replayed\n", count);
    return count > 0 ? 0 : 1;
}
