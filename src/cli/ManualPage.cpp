/*
 * Writes the manual page as one troff string. A fixed header and description come first, then each
 * command in the order given as a tagged paragraph with its synopsis and summary, its options
 * indented beneath it, then fixed sections for options, exit status, examples and see-also. Every
 * text taken from a command passes through escape, so its backslashes, hyphens and leading dots
 * reach the reader as written.
 */
#include "cli/ManualPage.h"

QString ManualPage::escape(QString text) {
    // Backslashes are replaced first, because doing it after the hyphens would double the
    // backslash each \- adds. The sequence \e prints one backslash.
    text.replace(QLatin1Char('\\'), QLatin1String("\\e"));
    // In troff \- is the minus sign, so option names such as --help print as typed rather than as
    // hyphens.
    text.replace(QLatin1Char('-'), QLatin1String("\\-"));
    // A line starting with a dot or a quote would be read as a request.
    if (text.startsWith(QLatin1Char('.')) || text.startsWith(QLatin1Char('\'')))
        text.prepend(QLatin1String("\\&"));
    return text;
}

QString ManualPage::Render(const QList<Command>& commands, const QString& version, const QString& date) {
    QString page;
    // The date and version go into the quoted .TH fields without escaping.
    page += QStringLiteral(".TH VXGTOOL 1 \"%1\" \"vxgtool %2\" \"User Commands\"\n").arg(date, version);
    page += QStringLiteral(".SH NAME\n"
                           "vxgtool \\- read and change head unit graphics databases\n"
                           ".SH SYNOPSIS\n"
                           ".B vxgtool\n"
                           ".I COMMAND\n"
                           "[\\fIARGUMENTS\\fR]\n"
                           ".br\n"
                           ".B vxgtool\n"
                           "\\fB\\-\\-help\\fR | \\fB\\-\\-version\\fR | \\fICOMMAND\\fR \\fB\\-\\-help\\fR\n"
                           ".SH DESCRIPTION\n"
                           "Works on the graphics database of a car head unit (plain, or bzip2-compressed "
                           "when the name ends in\n"
                           ".IR .bz2 )\n"
                           "with the same code as the editor\n"
                           ".BR vxg\\-editor (1).\n"
                           "Commands that write a database take\n"
                           ".B \\-o\n"
                           ".I OUT\n"
                           "and write it atomically, with its update descriptor\n"
                           ".IR OUT.inf .\n"
                           "Numbers may be given in decimal or as 0x hexadecimal.\n"
                           ".SH COMMANDS\n");
    for (const Command& c : commands) {
        page += QStringLiteral(".TP\n\\fB%1\\fR %2\n%3\n")
                    .arg(escape(c.name), escape(c.usage()), escape(c.summary));
        // A command without options gets no .RS/.RE pair, which would only add an empty indented
        // block.
        if (c.options.isEmpty())
            continue;
        page += QStringLiteral(".RS\n");
        for (const CommandOption& o : c.options) {
            // An option that takes a value shows its name in bold and its value in italic: "-o"
            // with "OUT" gives .TP, then \fB\-o\fR \fIOUT\fR.
            page += o.takesValue()
                        ? QStringLiteral(".TP\n\\fB%1\\fR \\fI%2\\fR\n").arg(escape(o.name), escape(o.value))
                        : QStringLiteral(".TP\n\\fB%1\\fR\n").arg(escape(o.name));
            page += escape(o.help) + u'\n';
        }
        page += QStringLiteral(".RE\n");
    }
    page += QStringLiteral(
        ".SH OPTIONS\n"
        ".TP\n\\fB\\-\\-help\\fR\nShow the list of commands, or with a command, its arguments.\n"
        ".TP\n\\fB\\-\\-version\\fR\nShow the version.\n"
        ".SH EXIT STATUS\n"
        ".TP\n0\nSuccess (for\n.BR check ,\nnothing found).\n"
        ".TP\n1\nFailure: the message on standard error says what failed and why (for\n.BR check ,\nproblems "
        "found).\n"
        ".TP\n2\nWrong command line.\n"
        ".SH EXAMPLES\n"
        ".nf\n"
        "vxgtool sample theme.vxg\n"
        "vxgtool info theme.vxg\n"
        "vxgtool set theme.vxg CRZO 1 Left 96 \\-o theme.vxg\n"
        "vxgtool texture\\-export theme.vxg out/ \\-\\-png\n"
        ".fi\n"
        ".SH SEE ALSO\n"
        ".BR vxg\\-editor (1)\n");
    return page;
}
