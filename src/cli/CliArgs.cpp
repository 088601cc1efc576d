#include "cli/CliArgs.h"

CliArgs::CliArgs(const QStringList& args, const QStringList& flags, const QStringList& options) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const QString key = a.section(u'=', 0, 0);
        if (a.startsWith(u'-') && a.size() > 1 && options.contains(key)) {
            if (a.contains(u'=')) {
                m_options[key] = a.section(u'=', 1);
            } else if (i + 1 < args.size()) {
                m_options[key] = args[++i];
            } else {
                m_error = QStringLiteral("option %1 needs a value").arg(a);
                return;
            }
        } else if (a.startsWith(u'-') && a.size() > 1 && flags.contains(a)) {
            m_flags.insert(a);
        } else if (a.startsWith(QLatin1String("--")) || (a.startsWith(u'-') && a.size() == 2 && !a[1].isDigit())) {
            m_error = QStringLiteral("unknown option %1").arg(a);
            return;
        } else {
            m_positional.append(a);
        }
    }
}

CliArgs& CliArgs::expect(int min, int max) {
    if (ok() && m_positional.size() < min)
        m_error = QStringLiteral("missing arguments");
    else if (ok() && max >= 0 && m_positional.size() > max)
        m_error = QStringLiteral("too many arguments");
    return *this;
}

bool CliArgs::ParseIndex(const QString& text, int& index) {
    bool ok = false;
    const bool hex = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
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
