/*
 * Registers the "sample" command, which builds a sample database in memory and writes it to the
 * single path given. When the path is a compressed one, the bytes are bzip2-compressed first and
 * then written through AtomicFile. A compression or write failure is reported on stderr with the
 * path and status, and the command exits with failure.
 */
#include "cli/CliArgs.h"
#include "cli/Command.h"
#include "cli/CommandContext.h"
#include "db/AtomicFile.h"
#include "db/Bzip2.h"
#include "db/DatabaseFile.h"
#include "db/DbStatus.h"
#include "db/DbStatusText.h"
#include "db/FileError.h"
#include "sample/SampleDatabase.h"

#include <QTextStream>

// Each command file has a namespace of its own: they compile together in groups.
namespace CmdSample {

namespace {

int run(CommandContext& context) {
    const CliArgs& args = context.args();
    const QString path = args.positional()[0];
    // The --large flag picks the larger sample, the one with many more elements.
    QByteArray bytes = SampleDatabase::Build(args.flag(QStringLiteral("--large")));
    int status = DbOk;
    if (DatabaseFile::IsCompressedPath(path)) {
        QByteArray packed;
        status = Bzip2::Compress(bytes, packed);
        bytes = packed;
    }
    FileError error;
    // When compression failed, the write is skipped, so the message rests on the compression
    // status rather than on a file error.
    if (status == DbOk)
        status = AtomicFile::Write(path, bytes, &error);
    if (status != DbOk) {
        QTextStream(stderr) << DbStatusText::SaveError(path, status, error.cause) << '\n';
        return ExitFailure;
    }
    return ExitOk;
}

// The two 1s accept exactly one positional argument, OUT.
const CommandRegistrar
    registrar({QStringLiteral("sample"),
               QStringLiteral("OUT"),
               1,
               1,
               QStringLiteral("write the sample database (bzip2-compressed when OUT ends in .bz2)"),
               {CommandOption::Flag(QStringLiteral("--large"),
                                    QStringLiteral("the large sample, with many more elements"))},
               false,
               run,
               true});

} // namespace

} // namespace CmdSample
