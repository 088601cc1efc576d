/*
 * Splits a command line in one pass, then checks the result against the command's declaration. The
 * first problem found stops the work and sets m_error, which is what ok() reports. The static
 * helpers parse indices and numbers for this class and for the commands.
 */
#include "cli/CliArgs.h"
#include "cli/Command.h"

#include <QRegularExpression>
#include <cmath>

CliArgs::CliArgs(const QStringList& args, const Command& command) {
    parse(args, command);
    if (ok())
        checkDeclared(command);
}

void CliArgs::parse(const QStringList& args, const Command& command) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const QString key = a.section(u'=', 0, 0);
        // Only an argument that starts with a dash and is longer than one character is looked up;
        // for "--method=3" the key is "--method".
        const CommandOption* option = a.startsWith(u'-') && a.size() > 1 ? command.FindOption(key) : nullptr;
        if (option && option->takesValue()) {
            QString value;
            if (a.contains(u'='))
                value = a.section(u'=', 1);
            else if (i + 1 < args.size())
                value = args[++i];
            else {
                m_error = QStringLiteral("option %1 needs a value").arg(a);
                return;
            }
            // A follower lets an option take a matching next argument as well: "--target doors
            // 10,20,30,40" stores "doors 10,20,30,40" as one value.
            if (!option->follower.isEmpty() && i + 1 < args.size() &&
                QRegularExpression(QRegularExpression::anchoredPattern(option->follower))
                    .match(args[i + 1])
                    .hasMatch())
                value += u' ' + args[++i];
            if (m_options.contains(key) && !option->repeatable) {
                m_error = QStringLiteral("%1 is given more than once").arg(key);
                return;
            }
            m_options[key].append(value);
        } else if (option && key == a) {
            // Repeating a flag is not an error, since the set keeps one entry.
            m_flags.insert(a);
        } else if (a.startsWith(QLatin1String("--")) ||
                   (a.startsWith(u'-') && a.size() == 2 && !a[1].isDigit())) {
            // An unknown word starting with "--", or a single letter after one dash, is an error,
            // while "-5" or "-" fall through as positional arguments.
            m_error = QStringLiteral("unknown option %1").arg(a);
            return;
        } else {
            m_positional.append(a);
        }
    }
}

void CliArgs::checkDeclared(const Command& command) {
    for (const CommandOption& o : command.options) {
        // Exclusion is tested with flag(), so it applies only to flags.
        if (!o.excludes.isEmpty() && flag(o.name) && flag(o.excludes)) {
            m_error = QStringLiteral("%1 and %2 exclude each other").arg(o.name, o.excludes);
            return;
        }
        for (const QString& value : all(o.name)) {
            m_error = o.refusal(value);
            if (!ok())
                return;
        }
    }
    if (m_positional.size() < command.minArguments)
        m_error = QStringLiteral("missing arguments");
    else if (command.maxArguments >= 0 && m_positional.size() > command.maxArguments)
        m_error = QStringLiteral("too many arguments");
    // Required options are checked last and only if nothing failed before, so the first error
    // stays the one reported.
    for (const CommandOption& o : command.options)
        if (ok() && o.required && option(o.name).isEmpty())
            m_error = QStringLiteral("missing %1").arg(o.synopsis());
}

int CliArgs::integer(const QString& name, int fallback) const {
    if (!has(name))
        return fallback;
    const QString text = option(name);
    int value = 0;
    // The sign is stripped because ParseIndex refuses negatives: "-0x10" gives -16. Text that
    // ParseIndex refuses yields 0, not the fallback.
    const bool negative = text.startsWith(u'-');
    ParseIndex(negative ? text.mid(1) : text, value);
    return negative ? -value : value;
}

double CliArgs::number(const QString& name, double fallback) const {
    double value = fallback;
    if (has(name))
        ParseNumber(option(name), value);
    return value;
}

bool CliArgs::ParseIndex(const QString& text, int& index) {
    bool ok = false;
    const bool hex = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
    // "0x" alone leaves an empty string, which toInt refuses.
    const int value = hex ? text.mid(2).toInt(&ok, 16) : text.toInt(&ok, 10);
    if (!ok || value < 0)
        return false;
    index = value;
    return true;
}

bool CliArgs::ParseIndices(const QStringList& texts, QList<int>& indices, QString& bad) {
    indices.clear();
    for (const QString& text : texts) {
        int index = 0;
        if (!ParseIndex(text, index)) {
            bad = text;
            return false;
        }
        indices.append(index);
    }
    return true;
}

bool CliArgs::ParseNumber(const QString& text, double& number) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return false;
    number = value;
    return true;
}
