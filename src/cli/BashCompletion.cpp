#include "cli/BashCompletion.h"

#include <QStringList>

// Builds a bash completion function as text from the declared commands. The first word completes
// to a command name. A later word starting with a dash completes to the options of the command
// named first. A word after an option whose value is DIR completes to directories, and any other
// word completes to file names.
QString BashCompletion::Render(const QList<Command>& commands) {
    QStringList names, cases, folderOptions;
    for (const Command& c : commands) {
        names.append(c.name);
        QStringList options;
        for (const CommandOption& o : c.options) {
            options.append(o.name);
            // Folder options are gathered once across all commands, so an option declared DIR in
            // any command gets directory completion after it in every command.
            if (o.value == QLatin1String("DIR") && !folderOptions.contains(o.name))
                folderOptions.append(o.name);
        }
        // One case arm per command, such as: check) options="--json --out" ;;
        cases.append(QStringLiteral("        %1) options=\"%2\" ;;\n").arg(c.name, options.join(u' ')));
    }
    QString script =
        QStringLiteral("# bash completion for vxgtool, written by vxgtool --bash-completion from the\n"
                       "# commands it declares, so it offers those of the installed version.\n"
                       "# Candidates are read one a line (mapfile), never split on blanks, so a file\n"
                       "# named \"my theme.vxg\" stays one candidate.\n"
                       "_vxgtool() {\n"
                       "    local cur prev words cword\n"
                       "    _init_completion 2>/dev/null || {\n"
                       "        cur=\"${COMP_WORDS[COMP_CWORD]}\"\n"
                       "        prev=\"${COMP_WORDS[COMP_CWORD-1]}\"\n"
                       "        cword=$COMP_CWORD\n"
                       "        words=(\"${COMP_WORDS[@]}\")\n"
                       "    }\n"
                       "    if [ \"$cword\" -eq 1 ]; then\n"
                       "        mapfile -t COMPREPLY < <(compgen -W \"%1 --help --version\" -- \"$cur\")\n"
                       "        return\n"
                       "    fi\n"
                       "    local options=\"\"\n"
                       "    case \"${words[1]}\" in\n"
                       "%2"
                       "    esac\n"
                       "    if [[ \"$cur\" == -* ]]; then\n"
                       "        mapfile -t COMPREPLY < <(compgen -W \"$options --help\" -- \"$cur\")\n"
                       "        return\n"
                       "    fi\n"
                       "    # Names are quoted on the command line by readline (-o filenames).\n"
                       "    compopt -o filenames 2>/dev/null\n");
    // The folder arm is added only after this arg() call, so its own %1 is not filled with the
    // command names.
    script = script.arg(names.join(u' '), cases.join(QString()));
    if (!folderOptions.isEmpty())
        script += QStringLiteral("    case \"$prev\" in\n"
                                 "        %1) mapfile -t COMPREPLY < <(compgen -d -- \"$cur\"); return ;;\n"
                                 "    esac\n")
                      .arg(folderOptions.join(u'|'));
    script += QStringLiteral("    mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")\n"
                             "}\n"
                             "complete -F _vxgtool vxgtool\n");
    return script;
}
