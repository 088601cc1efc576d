#pragma once
#include "catalog/FieldRange.h"

#include <QSpinBox>
#include <optional>

// The integer field of the value dialog: it shows and reads the value in the
// base of the field being edited (hexadecimal with a "0x" prefix for fields
// shown in hexadecimal) and holds the field's 32-bit pattern, so a 4-byte
// hexadecimal field can show FFFFFFFE. Typing a number outside the field's
// range is allowed and kept as typed, so the dialog can say why it refuses it.
class IntegerSpinBox : public QSpinBox {
    Q_OBJECT
  public:
    explicit IntegerSpinBox(QWidget* parent = nullptr);

    void setFieldRange(const FieldRange& range);
    const FieldRange& fieldRange() const { return m_range; }
    // The number typed, when the text is one (whatever its range).
    std::optional<qint64> typedNumber() const;

  protected:
    QValidator::State validate(QString& text, int& pos) const override;
    int valueFromText(const QString& text) const override;
    QString textFromValue(int value) const override;
    void stepBy(int steps) override;
    StepEnabled stepEnabled() const override;

  private:
    std::optional<qint64> parse(const QString& text) const;
    // Whether the box can hold `number` as it was typed (a 32-bit pattern).
    bool Holds(qint64 number) const;
    // The number a value of the box stands for in the field's base.
    qint64 FieldNumber(int value) const;

    FieldRange m_range;
    bool m_ranged = false;
};
