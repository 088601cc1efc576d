#pragma once
#include <QString>
#include <QStringList>

struct UpdateSettings;
class UpdateUi;

// The update question at start-up. Asked when the command line has no
// argument or an empty first one ("-nocheck" and a database path skip it), and
// never again once the user ticked "Don't ask again".
class StartupUpdateCheck {
  public:
    // QSettings keys: the server URL, the maker's public key (base64) and
    // whether to ask at start.
    static const QString ServerKey;
    static const QString KeyKey;
    static const QString AskKey;

    // Repairs an interrupted install, then takes "--update-server URL" and "--update-key BASE64" out of
    // `arguments`, then asks and checks when the rest calls for it. True when a new version was installed and
    // started: the caller ends without opening its window.
    static bool Run(QStringList& arguments, const QString& name, const QString& version);

    // At every start, before anything else: finishes or undoes an install that
    // was interrupted, and says so.
    static void RepairInstall(const QString& dir);
    // "Check for program updates ?" with its "Don't ask again" box; stores the box.
    static bool Ask();
    // The settings for a check: built-in defaults, then QSettings, then the
    // command line's values. False (with `error`) for an unusable server or key.
    static bool Settings(const QString& server, const QString& key, UpdateSettings& settings, QString& error);

  private:
    static QString takeOption(QStringList& arguments, const QString& option);
};
