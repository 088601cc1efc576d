/*
 * Implements update-check. It builds update settings from the program defaults and --server, --key
 * and --install-dir, then runs UpdateCheck with a console UI that collects its messages and prints
 * them at the end. The registrar comes before run is defined, hence the forward declaration. All
 * lines go to stdout when UpdateCheck::Succeeded accepts the outcome, and to stderr otherwise.
 */
#include "cli/CliArgs.h"
#include "cli/Command.h"
#include "cli/CommandContext.h"
#include "selfupdate/UpdateCheck.h"
#include "selfupdate/UpdateSettings.h"
#include "selfupdate/UpdateSignature.h"
#include "selfupdate/UpdateUi.h"

#include <QTextStream>

// Each command file has a namespace of its own: they compile together in groups.
namespace CmdUpdateCheck {

namespace {

int run(CommandContext& context);
const CommandRegistrar registrar(
    {QStringLiteral("update-check"),
     QStringLiteral(""),
     0,
     0,
     QStringLiteral("check the update server and, with --yes, install a newer editor"),
     {CommandOption::Text(QStringLiteral("--server"), QStringLiteral("URL"),
                          QStringLiteral("the update server (default: the maker's)")),
      CommandOption::Text(QStringLiteral("--key"), QStringLiteral("BASE64"),
                          QStringLiteral("the public key the version list is signed with")),
      CommandOption::Text(QStringLiteral("--install-dir"), QStringLiteral("DIR"),
                          QStringLiteral("the program folder to update (default: this program's)")),
      CommandOption::Flag(QStringLiteral("--yes"), QStringLiteral("download and install a newer version"))},
     false,
     run});

// The flow's messages as lines; answers the download question from --yes.
class ConsoleUpdateUi : public UpdateUi {
  public:
    explicit ConsoleUpdateUi(bool yes) : m_yes(yes) {}
    // Filled in call order by Message and AskDownload. run appends the Updated line and prints
    // everything once the check returns.
    QStringList lines;

    void Message(const QString& text, const QString& detail) override {
        // With a detail the line is text, a colon, then the detail; otherwise just text.
        lines.append(detail.isEmpty() ? text : text + QStringLiteral(": ") + detail);
    }
    bool AskDownload(const QString& name, const QString& version, const QString& date) override {
        // The offer is recorded either way. Without --yes a note is added and the download is
        // declined.
        lines.append(QStringLiteral("New version present ! %1 %2 of %3").arg(name, version, date));
        if (!m_yes)
            lines.append(QStringLiteral("Not downloaded (--yes downloads and installs it)"));
        return m_yes;
    }

  private:
    bool m_yes;
};

// The only vxgtool command that finishes (or undoes) an install a crash left
// pending: the check does that first and says so, as the editor's start does.
int run(CommandContext& context) {
    const CliArgs& args = context.args();
    QTextStream err(stderr);
    UpdateSettings settings = UpdateSettings::Defaults(QLatin1String(UpdateSettings::ProgramName),
                                                       QLatin1String(UpdateSettings::ProgramVersion));
    // --install-dir replaces the default folder, which the Updated line also names.
    settings.installDir = args.option(QStringLiteral("--install-dir"), settings.installDir);
    QString error;
    // --server is checked before --key, and short-circuiting prints only the first error. Both are
    // usage errors, not check failures.
    if ((args.has(QStringLiteral("--server")) &&
         !UpdateSettings::ParseServer(args.option(QStringLiteral("--server")), settings.server, error)) ||
        (args.has(QStringLiteral("--key")) &&
         !UpdateSignature::DecodeKey(args.option(QStringLiteral("--key")), settings.publicKey, error))) {
        err << "vxgtool update-check: " << error << '\n';
        return ExitUsage;
    }
    ConsoleUpdateUi ui(args.flag(QStringLiteral("--yes")));
    const UpdateOutcome outcome = UpdateCheck(settings, ui).Run();
    if (outcome == UpdateOutcome::Updated)
        ui.lines.append(QStringLiteral("Updated %1").arg(settings.installDir));
    const bool ok = UpdateCheck::Succeeded(outcome);
    // Printing waits for the outcome so that every line goes to the one stream it selects.
    QTextStream out(ok ? stdout : stderr);
    for (const QString& line : ui.lines)
        out << line << '\n';
    return ok ? ExitOk : ExitFailure;
}

} // namespace

} // namespace CmdUpdateCheck
