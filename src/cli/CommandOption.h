#pragma once
#include <QString>

// One option of a vxgtool command, as the command declares it. The parser,
// the usage line, the manual page and the bash completion all read this, so
// an option exists in exactly one place.
struct CommandOption {
    enum class Kind { Flag, Text, Integer, Number };

    QString name; // "--hue", "-o"
    Kind kind = Kind::Flag;
    QString value; // the value as the synopsis shows it: "DEG", "X,Y,W,H"
    QString help;  // one line for the manual page and COMMAND --help
    // Integer and Number: the values accepted, both ends included.
    double low = 0;
    double high = 0;
    QString unit; // said with the range when a value is refused: "degrees"
    bool required = false;
    bool repeatable = false;
    // A flag that excludes this one; the synopsis shows them as "[--a|--b]".
    QString excludes;
    // An optional second value, taken when the next argument matches this
    // pattern ("--target obd 10,10,50,50").
    QString follower;
    // A Text option whose value is this many comma-separated whole numbers
    // ("X,Y,W,H"); 0: any text.
    int numbers = 0;

    static CommandOption Flag(const QString& name, const QString& help);
    static CommandOption Text(const QString& name, const QString& value, const QString& help);
    static CommandOption Integer(const QString& name, const QString& value, double low, double high,
                                 const QString& help);
    static CommandOption Number(const QString& name, const QString& value, double low, double high,
                                const QString& unit, const QString& help);

    CommandOption Required() const;
    CommandOption Repeatable() const;
    CommandOption Excludes(const QString& other) const;
    CommandOption Follower(const QString& pattern) const;
    CommandOption Numbers(int count) const;

    bool takesValue() const { return kind != Kind::Flag; }
    // "--hue DEG", "--json": how the option is written, without brackets.
    QString synopsis() const;
    // Why `text` is not a value of this option; empty when it is one. Numbers
    // are decimal (Integer also 0x hexadecimal), finite and within the range.
    QString refusal(const QString& text) const;
};
