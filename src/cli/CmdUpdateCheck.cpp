#include "cli/CliArgs.h"
#include "cli/Command.h"
#include "selfupdate/UpdateCheck.h"
#include "selfupdate/UpdateSettings.h"
#include "selfupdate/UpdateSignature.h"
#include "selfupdate/UpdateUi.h"

#include <QTextStream>

namespace {

int run(const QStringList& argv);
const CommandRegistrar
    registrar({QStringLiteral("update-check"),
               QStringLiteral("[--server URL] [--key BASE64] [--install-dir DIR] [--yes]"),
               QStringLiteral("check the update server and, with --yes, install a newer editor"), run});

// The flow's messages as lines; answers the download question from --yes.
class ConsoleUpdateUi : public UpdateUi {
  public:
    explicit ConsoleUpdateUi(bool yes) : m_yes(yes) {}
    QStringList lines;

    void Message(const QString& text, const QString& detail) override {
        lines.append(detail.isEmpty() ? text : text + QStringLiteral(": ") + detail);
    }
    bool AskDownload(const QString& name, const QString& version, const QString& date) override {
        lines.append(QStringLiteral("New version present ! %1 %2 of %3").arg(name, version, date));
        if (!m_yes)
            lines.append(QStringLiteral("Not downloaded (--yes downloads and installs it)"));
        return m_yes;
    }

  private:
    bool m_yes;
};

int run(const QStringList& argv) {
    QTextStream err(stderr);
    CliArgs args(argv, {QStringLiteral("--yes")},
                 {QStringLiteral("--server"), QStringLiteral("--key"), QStringLiteral("--install-dir")});
    args.expect(0, 0);
    if (!args.ok()) {
        err << "vxgtool update-check: " << args.error() << '\n';
        return ExitUsage;
    }
    UpdateSettings settings = UpdateSettings::Defaults(QLatin1String(UpdateSettings::ProgramName),
                                                       QLatin1String(UpdateSettings::ProgramVersion));
    settings.installDir = args.option(QStringLiteral("--install-dir"), settings.installDir);
    QString error;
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
    QTextStream out(ok ? stdout : stderr);
    for (const QString& line : ui.lines)
        out << line << '\n';
    return ok ? ExitOk : ExitFailure;
}

} // namespace
