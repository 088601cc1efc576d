#pragma once
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

struct Command;

// A command's arguments split as the command declares them: positional ones,
// flags ("--json") and options that take a value ("-o OUT", "--method 3" or
// "--method=3"). Every value is checked against its option's kind and range
// here, so a command only ever reads values that passed.
class CliArgs {
  public:
    CliArgs(const QStringList& args, const Command& command);

    bool ok() const { return m_error.isEmpty(); }
    // Why the command line is wrong; the caller prints it and exits with ExitUsage.
    QString error() const { return m_error; }

    const QStringList& positional() const { return m_positional; }
    bool flag(const QString& name) const { return m_flags.contains(name); }
    bool has(const QString& option) const { return m_options.contains(option); }
    QString option(const QString& name, const QString& fallback = QString()) const {
        return m_options.contains(name) ? m_options.value(name).constFirst() : fallback;
    }
    // A repeatable option's values, in the order given.
    QStringList all(const QString& name) const { return m_options.value(name); }
    int integer(const QString& name, int fallback) const;
    double number(const QString& name, double fallback) const;

    // Decimal, or hexadecimal with a "0x" prefix; false for anything else.
    static bool ParseIndex(const QString& text, int& index);
    // Every argument as an index; false (with `bad` set) at the first that is not one.
    static bool ParseIndices(const QStringList& texts, QList<int>& indices, QString& bad);
    // A finite decimal number: "nan", "inf" and "1e999" are not numbers here.
    static bool ParseNumber(const QString& text, double& number);

  private:
    void parse(const QStringList& args, const Command& command);
    void checkDeclared(const Command& command);

    QStringList m_positional;
    QSet<QString> m_flags;
    QMap<QString, QStringList> m_options;
    QString m_error;
};
