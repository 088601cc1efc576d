/*
 * Runs the optional update check when the GUI starts. Run first repairs any interrupted install,
 * then strips the update options from the arguments, and stops if any other argument with text
 * remains. It then asks the user, builds the settings and hands them to UpdateCheck along with
 * window-based questions. Settings puts command-line values over stored QSettings values, which in
 * turn go over the built-in defaults. The "Don't ask again" choice lives in QSettings under
 * AskKey.
 */
#include "selfupdate/gui/StartupUpdateCheck.h"

#include "selfupdate/InstallJournal.h"
#include "selfupdate/UpdateCheck.h"
#include "selfupdate/UpdateSettings.h"
#include "selfupdate/UpdateSignature.h"
#include "selfupdate/gui/UpdateQuestions.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QSettings>

const QString StartupUpdateCheck::ServerKey = QStringLiteral("selfupdate/server");
const QString StartupUpdateCheck::KeyKey = QStringLiteral("selfupdate/key");
const QString StartupUpdateCheck::AskKey = QStringLiteral("selfupdate/askAtStart");

QString StartupUpdateCheck::takeOption(QStringList& arguments, const QString& option) {
    QString value;
    // Every occurrence is removed and the value of the last one wins; an option at the very end
    // with no value stays in the list, which then makes Run skip the check.
    for (qsizetype i = 0; i < arguments.size();) {
        if (arguments[i] == option && i + 1 < arguments.size()) {
            value = arguments[i + 1];
            // i is not advanced, because after the pair is removed the next argument has moved
            // into slot i.
            arguments.remove(i, 2);
        } else {
            ++i;
        }
    }
    return value;
}

bool StartupUpdateCheck::Ask() {
    QSettings stored;
    // AskKey defaults to true, so the question appears until the box has been ticked once.
    if (!stored.value(AskKey, true).toBool())
        return false;
    QMessageBox box(QMessageBox::Question, QStringLiteral("VXG_EDITOR"),
                    QStringLiteral("Check for program updates ?"), QMessageBox::Yes | QMessageBox::No);
    // The message box is the check box's parent, so Qt deletes the check box along with the box.
    auto* dontAsk = new QCheckBox(QStringLiteral("Don't ask again"), &box);
    box.setCheckBox(dontAsk);
    const bool yes = box.exec() == QMessageBox::Yes;
    // The choice is stored whether the answer was Yes or No.
    if (dontAsk->isChecked())
        stored.setValue(AskKey, false);
    return yes;
}

bool StartupUpdateCheck::Settings(const QString& server, const QString& key, UpdateSettings& settings,
                                  QString& error) {
    const QSettings stored;
    // An empty command-line value falls back to the stored one, and an empty result leaves the
    // default in settings untouched.
    const QString serverText = !server.isEmpty() ? server : stored.value(ServerKey).toString();
    const QString keyText = !key.isEmpty() ? key : stored.value(KeyKey).toString();
    if (!serverText.isEmpty() && !UpdateSettings::ParseServer(serverText, settings.server, error))
        return false;
    // A key that fails to decode leaves DecodeKey's message in error.
    return keyText.isEmpty() || UpdateSignature::DecodeKey(keyText, settings.publicKey, error);
}

void StartupUpdateCheck::RepairInstall(const QString& dir) {
    const InstallJournal::Report report = InstallJournal::Repair(dir);
    if (!report.text.isEmpty())
        UpdateQuestions().Message(report.text, report.detail);
}

bool StartupUpdateCheck::Run(QStringList& arguments, const QString& name, const QString& version) {
    // Repair runs before the arguments are looked at, so it happens even when the check itself is
    // skipped.
    RepairInstall(UpdateSettings::Defaults(name, version).installDir);
    const QString server = takeOption(arguments, QStringLiteral("--update-server"));
    const QString key = takeOption(arguments, QStringLiteral("--update-key"));
    // Any remaining argument with text, such as a database path, skips the check; an empty first
    // argument does not.
    if (!arguments.isEmpty() && !arguments.first().isEmpty())
        return false;
    if (!Ask())
        return false;
    UpdateQuestions questions;
    UpdateSettings settings = UpdateSettings::Defaults(name, version);
    settings.restart = true;
    QString error;
    if (!Settings(server, key, settings, error)) {
        questions.Message(error);
        return false;
    }
    return UpdateCheck(settings, questions).CheckForUpdates();
}
