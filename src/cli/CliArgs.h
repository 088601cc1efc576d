#pragma once
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

// Splits a command's arguments into positional ones, flags ("--json") and
// options that take a value ("-o OUT", "--method 3" or "--method=3").
class CliArgs {
public:
    CliArgs(const QStringList& args, const QStringList& flags, const QStringList& options);

    bool ok() const { return m_error.isEmpty(); }
    // Why the command line is wrong; the caller prints it and exits with ExitUsage.
    QString error() const { return m_error; }

    const QStringList& positional() const { return m_positional; }
    bool flag(const QString& name) const { return m_flags.contains(name); }
    bool has(const QString& option) const { return m_options.contains(option); }
    QString option(const QString& name, const QString& fallback = QString()) const {
        return m_options.value(name, fallback);
    }
    // Fails (ok() false) unless the positional count is within [min, max]; max -1 = unbounded.
    CliArgs& expect(int min, int max);

    // Decimal, or hexadecimal with a "0x" prefix; false for anything else.
    static bool ParseIndex(const QString& text, int& index);
    // Every argument as an index; false (with `bad` set) at the first that is not one.
    static bool ParseIndices(const QStringList& texts, QList<int>& indices, QString& bad);

private:
    QStringList m_positional;
    QSet<QString> m_flags;
    QMap<QString, QString> m_options;
    QString m_error;
};
