/*
 * Turns the program's command line into a Parsed record using Qt's QCommandLineParser. One table
 * of options feeds both the parser and the help text. parse lets Qt separate options from
 * positional words and takes off a known verb. It then checks each rule in order and stops at the
 * first one broken, returning Request::Error with a Portuguese message. parserError rebuilds Qt's
 * English failure in Portuguese by scanning the raw words itself. usage, help and errorReport
 * build the text printed for --help and for a wrong command line.
 */
#include "ProgramArguments.h"

#include <QCommandLineParser>

namespace ProgramArguments
{

namespace
{

// One option: every name in names is an alias the parser accepts. A one-letter name is spelled
// with one dash and a longer one with two. The help joins the names with commas before the value
// placeholder.
struct Option {
    QStringList names;
    QString valueName; // empty for a switch
    QString description;
};

// Built once on first call and shared by parse, parserError and help. The order of the entries is
// the order in which help lists them.
const QList<Option> &options()
{
    static const QList<Option> list = {
        {{QStringLiteral("dados")},
         QStringLiteral("PASTA"),
         QStringLiteral("a pasta dos dados, em vez da configuração dados/pasta")},
        {{QStringLiteral("para")},
         QStringLiteral("MOTOR"),
         QStringLiteral("migrar: o destino, postgresql ou sqlite (seguido da PASTA)")},
        {{QStringLiteral("substituir")},
         QString(),
         QStringLiteral("importar, migrar: apaga os dados que o banco de destino já tiver")},
        {{QStringLiteral("usar")},
         QString(),
         QStringLiteral("migrar: ao terminar, passa a usar o banco copiado")},
        {{QStringLiteral("h"), QStringLiteral("help")},
         QString(),
         QStringLiteral("mostra esta ajuda")},
        {{QStringLiteral("v"), QStringLiteral("version")},
         QString(),
         QStringLiteral("mostra a versão do programa")},
    };
    return list;
}

// How an option is written on the command line: "-h", "--dados".
QString spelled(const QString &name)
{
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// The option a word of the command line names ("--dados=x" names "dados"); empty for a word
// that is not an option.
QString optionName(const QString &word)
{
    // A lone "-" or "--" names no option; "--" is the word after which the parser takes everything
    // as positional.
    if (!word.startsWith(QLatin1Char('-')) || word == QLatin1String("-") ||
        word == QLatin1String("--"))
        return QString();
    // One or two leading dashes are stripped, so "-dados" and "--dados" both give "dados", as the
    // single-dash long-option mode in parse reads them.
    QString name = word.mid(word.startsWith(QLatin1String("--")) ? 2 : 1);
    // Without '=' indexOf gives -1, and left(-1) returns the whole string, so "--usar" gives
    // "usar" and "--dados=x" gives "dados".
    return name.left(name.indexOf(QLatin1Char('=')));
}

// Qt's parser reports its errors in English: say them again in Portuguese.
QString parserError(const QCommandLineParser &parser, const QStringList &arguments)
{
    // Only the first unknown name is reported.
    if (!parser.unknownOptionNames().isEmpty()) {
        const QString name = parser.unknownOptionNames().first();
        // The parser gives the name without dashes. The raw word is found so the message shows the
        // dashes as typed, without any "=value": "-xyz=1" reports "-xyz", not "--xyz".
        QString word = spelled(name);
        for (const QString &a : arguments.mid(1))
            if (optionName(a) == name) {
                word = a.left(a.indexOf(QLatin1Char('=')));
                break;
            }
        return QStringLiteral("opção desconhecida: %1").arg(word);
    }
    // Otherwise a value is missing or given to a switch.
    for (const QString &a : arguments.mid(1)) {
        const QString name = optionName(a);
        if (a == QLatin1String("--"))
            break;
        for (const Option &o : options())
            if (o.valueName.isEmpty() && o.names.contains(name) && a.contains(QLatin1Char('=')))
                return QStringLiteral("a opção %1 não leva valor").arg(spelled(name));
    }
    // Otherwise the missing value is taken to belong to the last word. If that word is --para, the
    // target is missing; every other case falls to --dados, the only other option with a value.
    if (arguments.size() > 1 && optionName(arguments.last()) == QLatin1String("para"))
        return QStringLiteral("falta o destino depois de --para (postgresql ou sqlite)");
    return QStringLiteral("falta a pasta depois de --dados");
}

} // namespace

Parsed parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    // "-dados" as well as "--dados", as the program always took it.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Each table entry becomes a parser option; an empty valueName makes it a switch that takes no
    // value.
    for (const Option &o : options())
        parser.addOption(QCommandLineOption(o.names, o.description, o.valueName));

    Parsed p;
    // The parser treats the first word as the program's name and skips it, so an empty list is
    // given the program's name to fill that slot.
    const bool ok =
        parser.parse(arguments.isEmpty() ? QStringList{QStringLiteral("quilon")} : arguments);
    // A verb is recognised only as the first positional word. Any other first word leaves verb
    // empty and words intact, which later gives "comando desconhecido".
    QStringList words = parser.positionalArguments();
    if (!words.isEmpty() &&
        (words.first() == QLatin1String("backup") || words.first() == QLatin1String("restaurar") ||
         words.first() == QLatin1String("importar") ||
         words.first() == QLatin1String("migrar"))) {
        // takeFirst removes the verb, so from here words and args hold the same words after it.
        p.verb = words.takeFirst();
        p.args = words;
    }
    // Marks p as an error and returns a copy of it, so each check below can end parse in one line.
    // A verb already taken stays in the returned record.
    auto fail = [&p](const QString &error) {
        p.request = Request::Error;
        p.error = error;
        return p;
    };
    if (!ok)
        return fail(parserError(parser, arguments));
    if (parser.isSet(QStringLiteral("dados"))) {
        // "--dados=" with nothing after it sets the option with an empty value, which is refused
        // like a missing folder.
        p.dataFolder = parser.value(QStringLiteral("dados"));
        if (p.dataFolder.isEmpty())
            return fail(QStringLiteral("falta a pasta depois de --dados"));
    }
    if (p.verb.isEmpty() && !words.isEmpty())
        return fail(QStringLiteral("comando desconhecido: %1").arg(words.first()));
    if (p.verb == QLatin1String("restaurar") && p.args.isEmpty())
        return fail(QStringLiteral("falta o arquivo de Back-up a restaurar"));
    const bool migrar = p.verb == QLatin1String("migrar");
    const bool importar = p.verb == QLatin1String("importar");
    if (importar && p.args.isEmpty())
        return fail(QStringLiteral("falta a pasta ou o arquivo de Back-up a importar"));
    // Read for every verb, then refused unless the verb is importar or migrar.
    p.replace = parser.isSet(QStringLiteral("substituir"));
    if (p.replace && !importar && !migrar)
        return fail(QStringLiteral("a opção --substituir só vale com importar ou migrar"));
    // Both migrar-only options are checked in one loop: "backup --usar" gives "a opção --usar só
    // vale com o comando migrar".
    for (const char *only : {"para", "usar"})
        if (!migrar && parser.isSet(QLatin1String(only)))
            return fail(QStringLiteral("a opção --%1 só vale com o comando migrar")
                            .arg(QLatin1String(only)));
    if (migrar) {
        // Lowercased so "--para SQLite" is accepted, while the message for an unknown target
        // quotes the value as typed.
        p.target = parser.value(QStringLiteral("para")).toLower();
        p.useTarget = parser.isSet(QStringLiteral("usar"));
        if (p.target.isEmpty())
            return fail(QStringLiteral("falta o destino: --para postgresql ou --para sqlite "
                                       "PASTA"));
        if (p.target != QLatin1String("postgresql") && p.target != QLatin1String("sqlite"))
            return fail(QStringLiteral("destino desconhecido: %1 (use postgresql ou sqlite)")
                            .arg(parser.value(QStringLiteral("para"))));
        // For sqlite the folder is the one word after the verb; postgresql takes no word at all.
        if (p.target == QLatin1String("sqlite") && p.args.isEmpty())
            return fail(QStringLiteral("falta a pasta do banco SQLite depois de --para sqlite"));
        if (p.target == QLatin1String("postgresql") && !p.args.isEmpty())
            return fail(QStringLiteral("argumento a mais: %1").arg(p.args[0]));
    }
    // Every verb takes at most one word: "backup a b" fails on "b".
    if (p.args.size() > 1)
        return fail(QStringLiteral("argumento a mais: %1").arg(p.args[1]));
    // Help and version are looked at only after every rule has passed, so a wrong command line
    // reports its error even with --help. When both are given, help wins.
    if (parser.isSet(QStringLiteral("help")))
        p.request = Request::Help;
    else if (parser.isSet(QStringLiteral("version")))
        p.request = Request::Version;
    return p;
}

QString usage()
{
    return QStringLiteral("Uso: quilon [--dados PASTA]\n"
                          "     quilon [--dados PASTA] backup [ARQUIVO.bck]\n"
                          "     quilon [--dados PASTA] restaurar ARQUIVO.bck\n"
                          "     quilon [--dados PASTA] importar [--substituir] "
                          "PASTA_OU_ARQUIVO.bck\n"
                          "     quilon [--dados PASTA] migrar --para postgresql [--substituir] "
                          "[--usar]\n"
                          "     quilon [--dados PASTA] migrar --para sqlite PASTA [--substituir] "
                          "[--usar]\n");
}

QString help()
{
    QString text = usage();
    text += QStringLiteral(
        "\nSem comando, abre o programa.\n"
        "\nComandos:\n"
        "  backup [ARQUIVO.bck]    copia todo o banco de dados para o arquivo de Back-up;\n"
        "                          sem nome, para o Back-up automático (TB_Ridovid.bck)\n"
        "  restaurar ARQUIVO.bck   restaura o banco de dados do arquivo de Back-up; os\n"
        "                          volumes seguintes são procurados ao lado do primeiro\n"
        "  importar PASTA_OU_ARQUIVO.bck\n"
        "                          traz os dados de uma instalação anterior (as tabelas\n"
        "                          Paradox da pasta ou do Back-up, o CONFIG.INI e as\n"
        "                          listas); termina com 0 se tudo foi importado, 3 se\n"
        "                          alguns registros foram recusados e 1 se nada mudou\n"
        "  migrar --para postgresql | --para sqlite PASTA\n"
        "                          copia todo o banco de dados em uso, numa só transação,\n"
        "                          para o servidor PostgreSQL da configuração dados/servidor\n"
        "                          (ou das variáveis PGHOST, PGDATABASE, PGUSER e do\n"
        "                          ~/.pgpass) ou para um banco SQLite na PASTA; confere o\n"
        "                          número de linhas de cada tabela antes de gravar. Um\n"
        "                          destino com dados é recusado, a não ser com --substituir.\n"
        "                          O programa continua usando o banco atual e o comando diz\n"
        "                          quais configurações mudar; com --usar, ele mesmo as muda\n"
        "                          ao fim de uma cópia bem-sucedida. Saída: 0 copiado, 1\n"
        "                          falhou (o destino fica como estava), 2 linha de comando\n"
        "                          errada, 3 destino com dados sem --substituir\n"
        "\nOpções:\n");
    for (const Option &o : options()) {
        QStringList names;
        for (const QString &n : o.names)
            names << spelled(n);
        QString left = names.join(QStringLiteral(", "));
        if (!o.valueName.isEmpty())
            left += QLatin1Char(' ') + o.valueName;
        // The negative field width left-aligns and pads to 23 characters, so "--dados PASTA" is
        // followed by spaces and every description starts in the same column.
        text += QStringLiteral("  %1 %2\n").arg(left, -23).arg(o.description);
    }
    return text;
}

QString errorReport(const Parsed &parsed)
{
    // For the error "falta a pasta depois de --dados", the text ends with the line "quilon: falta
    // a pasta depois de --dados." after the usage lines.
    return usage() + QStringLiteral("quilon: %1.\n").arg(parsed.error);
}

} // namespace ProgramArguments
