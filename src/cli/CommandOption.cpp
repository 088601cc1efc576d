/*
 * Builds option declarations by chaining. Each factory starts from the simpler one and sets only
 * what its kind adds, and each modifier returns a changed copy, so a declaration reads as one
 * expression such as Number(...).Required(). refusal checks a value against the declared kind,
 * range and count of numbers, and words its refusal from the same fields the synopsis shows.
 */
#include "cli/CommandOption.h"
#include "cli/CliArgs.h"

#include <cmath>

CommandOption CommandOption::Flag(const QString& name, const QString& help) {
    CommandOption o;
    o.name = name;
    o.help = help;
    return o;
}

CommandOption CommandOption::Text(const QString& name, const QString& value, const QString& help) {
    CommandOption o = Flag(name, help);
    o.kind = Kind::Text;
    o.value = value;
    return o;
}

CommandOption CommandOption::Integer(const QString& name, const QString& value, double low, double high,
                                     const QString& help) {
    CommandOption o = Text(name, value, help);
    o.kind = Kind::Integer;
    o.low = low;
    o.high = high;
    return o;
}

CommandOption CommandOption::Number(const QString& name, const QString& value, double low, double high,
                                    const QString& unit, const QString& help) {
    CommandOption o = Integer(name, value, low, high, help);
    o.kind = Kind::Number;
    o.unit = unit;
    return o;
}

CommandOption CommandOption::Required() const {
    CommandOption o = *this;
    o.required = true;
    return o;
}

CommandOption CommandOption::Repeatable() const {
    CommandOption o = *this;
    o.repeatable = true;
    return o;
}

CommandOption CommandOption::Excludes(const QString& other) const {
    CommandOption o = *this;
    o.excludes = other;
    return o;
}

CommandOption CommandOption::Follower(const QString& pattern) const {
    CommandOption o = *this;
    o.follower = pattern;
    return o;
}

CommandOption CommandOption::Numbers(int count) const {
    CommandOption o = *this;
    o.numbers = count;
    return o;
}

QString CommandOption::synopsis() const {
    return takesValue() ? name + u' ' + value : name;
}

QString CommandOption::refusal(const QString& text) const {
    if (kind == Kind::Text && numbers > 0) {
        const QStringList parts = text.split(u',');
        bool ok = parts.size() == numbers;
        // Once a part fails, this guard stops later parts from parsing and setting ok back to
        // true. A wrong count fails before any part is read: "10,10,50" for X,Y,W,H has three
        // parts, not four.
        for (const QString& part : parts)
            if (ok)
                part.trimmed().toInt(&ok);
        return ok ? QString()
                  : QStringLiteral("%1 takes %2 (whole numbers), not \"%3\"").arg(name, value, text);
    }
    if (kind == Kind::Flag || kind == Kind::Text)
        return {};
    double number = 0;
    bool ok = false;
    if (kind == Kind::Integer) {
        int index = 0;
        // The sign is taken off before parsing and put back after it, so "-5" parses "5" and
        // becomes -5.0.
        const bool negative = text.startsWith(u'-');
        ok = CliArgs::ParseIndex(negative ? text.mid(1) : text, index);
        number = negative ? -double(index) : double(index);
    } else {
        ok = CliArgs::ParseNumber(text, number);
    }
    if (ok && number >= low && number <= high)
        return {};
    // Formatting with 'g' and ten digits prints whole bounds without decimals. For --hue with 0,
    // 360 and "degrees", the value "400" gives: --hue takes 0 to 360 (degrees), not "400".
    return QStringLiteral("%1 takes %2 to %3%4, not \"%5\"")
        .arg(name)
        .arg(low, 0, 'g', 10)
        .arg(high, 0, 'g', 10)
        .arg(unit.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(unit), text);
}
