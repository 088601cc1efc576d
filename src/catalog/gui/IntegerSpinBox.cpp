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

std::optional<qint64> IntegerSpinBox::typedNumber() const { return parse(lineEdit()->text()); }

QValidator::State IntegerSpinBox::validate(QString& text, int&) const {
    QString body = text.trimmed();
    if (!prefix().isEmpty() && body.startsWith(prefix(), Qt::CaseInsensitive))
        body = body.mid(prefix().size());
    if (body.isEmpty() || body == QLatin1String("-"))
        return QValidator::Intermediate;
    const std::optional<qint64> v = parse(text);
    if (!v)
        return QValidator::Invalid;
    return m_range.Contains(*v) ? QValidator::Acceptable : QValidator::Intermediate;
}

int IntegerSpinBox::valueFromText(const QString& text) const {
    const std::optional<qint64> v = parse(text);
    return v ? int(int32_t(uint32_t(quint64(*v)))) : value();
}

QString IntegerSpinBox::textFromValue(int value) const {
    if (m_range.base != 16)
        return QString::number(value);
    // The field's bytes as an unsigned number: a 4-byte pattern of -2 is FFFFFFFE.
    const quint64 mask = quint64(m_range.max);
    return m_range.Format(qint64(quint64(uint32_t(value)) & mask)).mid(2);
}
