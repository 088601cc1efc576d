#include "catalog/gui/IntegerSpinBox.h"

#include <QLineEdit>
#include <limits>

IntegerSpinBox::IntegerSpinBox(QWidget* parent) : QSpinBox(parent) {
    setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    m_range = FieldRange{std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 10};
}

void IntegerSpinBox::setFieldRange(const FieldRange& range) {
    const int value = this->value();
    m_range = range;
    m_ranged = true;
    setPrefix(range.base == 16 ? QStringLiteral("0x") : QString());
    setToolTip(QStringLiteral("Integer value for parameter: %1").arg(range.Text()));
    setValue(value);
    // The text is rebuilt in the new base even when the value is unchanged.
    lineEdit()->setText(prefix() + textFromValue(value));
}

std::optional<qint64> IntegerSpinBox::parse(const QString& text) const {
    QString digits = text.trimmed();
    if (!prefix().isEmpty() && digits.startsWith(prefix(), Qt::CaseInsensitive))
        digits = digits.mid(prefix().size());
    // More digits than any 32-bit number has is never a value.
    if (digits.isEmpty() || digits.size() > 11)
        return std::nullopt;
    bool ok = false;
    const qint64 v = digits.toLongLong(&ok, m_range.base);
    if (!ok || (m_range.base == 16 && digits.startsWith(u'-')))
        return std::nullopt;
    return v;
}

std::optional<qint64> IntegerSpinBox::typedNumber() const {
    return parse(lineEdit()->text());
}

// Any number the spin box can hold as it was typed is acceptable, in the
// field's range or not: text that is only "intermediate" is put back to the
// last good value as soon as the box loses focus or takes Enter, so a click
// on OK would store that value instead of refusing what the user typed.
// Numbers no 32-bit field holds cannot be typed at all.
QValidator::State IntegerSpinBox::validate(QString& text, int&) const {
    QString body = text.trimmed();
    if (!prefix().isEmpty() && body.startsWith(prefix(), Qt::CaseInsensitive))
        body = body.mid(prefix().size());
    if (body.isEmpty() || body == QLatin1String("-"))
        return QValidator::Intermediate;
    const std::optional<qint64> v = parse(text);
    if (!v || !Holds(*v))
        return QValidator::Invalid;
    return QValidator::Acceptable;
}

bool IntegerSpinBox::Holds(qint64 number) const {
    if (m_range.base == 16)
        return number >= 0 && number <= qint64(std::numeric_limits<uint32_t>::max());
    return number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
}

int IntegerSpinBox::valueFromText(const QString& text) const {
    const std::optional<qint64> v = parse(text);
    return v && Holds(*v) ? int(int32_t(uint32_t(quint64(*v)))) : value();
}

QString IntegerSpinBox::textFromValue(int value) const {
    if (m_range.base != 16)
        return QString::number(value);
    // The field's bytes as an unsigned number: a 4-byte pattern of -2 is
    // FFFFFFFE. A larger number than the field holds keeps all its digits,
    // so the dialog refuses it rather than storing its low bytes.
    return m_range.Format(qint64(uint32_t(value))).mid(2);
}

// The arrows stay inside the field's range.
void IntegerSpinBox::stepBy(int steps) {
    const qint64 typed = typedNumber().value_or(FieldNumber(value()));
    const qint64 next = qBound(m_range.min, typed + steps, m_range.max);
    setValue(int(int32_t(uint32_t(quint64(next)))));
    selectAll();
}

QAbstractSpinBox::StepEnabled IntegerSpinBox::stepEnabled() const {
    const qint64 typed = typedNumber().value_or(FieldNumber(value()));
    StepEnabled enabled = StepNone;
    if (typed < m_range.max)
        enabled |= StepUpEnabled;
    if (typed > m_range.min)
        enabled |= StepDownEnabled;
    return enabled;
}

qint64 IntegerSpinBox::FieldNumber(int value) const {
    return m_range.base == 16 ? qint64(uint32_t(value)) : qint64(value);
}
