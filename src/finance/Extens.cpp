/*
 * Writes an amount in Portuguese words. The amount is turned into whole centavos and split into
 * three three-digit groups: thousands, units and centavos. ExtensoCentena turns each group into
 * words, looking each digit up in one of four tables. Extenso joins the groups with "Mil", "Real"
 * or "Reais", and "Centavo" or "Centavos". It checks the range first and reports the result
 * through a flag. The overload taking Dialogs shows the range message when the flag is set.
 * dataDeEmissao formats a date with fixed month names.
 */
#include "Extens.h"

#include "Dialogs.h"

#include <array>

namespace Extens
{
namespace
{

using Palavras = std::array<const char16_t *, 9>;

// Indexed by a digit 1 to 9; a zero never reaches these tables.
// clang-format off
constexpr Palavras kUnidades = {
    u"Um", u"Dois", u"Três", u"Quatro", u"Cinco", u"Seis", u"Sete", u"Oito", u"Nove"};
constexpr Palavras kOnzeADezenove = {
    u"Onze", u"Doze", u"Treze", u"Quatorze", u"Quinze", u"Dezesseis", u"Dezessete",
    u"Dezoito", u"Dezenove"};
constexpr Palavras kDezenas = {
    u"Dez", u"Vinte", u"Trinta", u"Quarenta", u"Cinqüenta", u"Sessenta", u"Setenta",
    u"Oitenta", u"Noventa"};
constexpr Palavras kCentenas = {
    u"Cento", u"Duzentos", u"Trezentos", u"Quatrocentos", u"Quinhentos", u"Seiscentos",
    u"Setecentos", u"Oitocentos", u"Novecentos"};
// clang-format on

QString palavra(const Palavras &tabela, QChar digito)
{
    // The digit '1' maps to index 0; callers pass only '1' to '9'.
    return QString::fromUtf16(tabela[digito.unicode() - u'1']);
}

// The joiner " e " only between two words that are both there.
QString se(bool condicao, const QString &sim, const QString &nao = QString())
{
    return condicao ? sim : nao;
}

} // namespace

QString ExtensoCentena(QStringView digitos)
{
    if (digitos.size() != 3)
        return QString();
    for (QChar c : digitos)
        if (c < u'0' || c > u'9')
            return QString();
    const QChar c = digitos[0], d = digitos[1], u = digitos[2];

    QString dezena, unidade;
    // Eleven to nineteen take a single word: "15" gives "Quinze". "10" falls to the else branch
    // and gives "Dez" from kDezenas.
    if (d == u'1' && u != u'0') {
        unidade = palavra(kOnzeADezenove, u);
    } else {
        if (d != u'0')
            dezena = palavra(kDezenas, d);
        if (u != u'0')
            unidade = palavra(kUnidades, u);
    }
    QString centena;
    // A hundred alone is "Cem", while "101" gives "Cento e Um".
    if (c == u'1' && dezena.isEmpty() && unidade.isEmpty())
        centena = QStringLiteral("Cem");
    else if (c != u'0')
        centena = palavra(kCentenas, c);

    const QString e = QStringLiteral(" e ");
    // For "555": "Quinhentos" + " e " + "Cinqüenta" + " e " + "Cinco". For "505" the tens word is
    // empty, giving "Quinhentos e Cinco".
    return centena + se(!centena.isEmpty() && !(dezena + unidade).isEmpty(), e) + dezena +
           se(!dezena.isEmpty() && !unidade.isEmpty(), e) + unidade;
}

QString mensagemForaDoIntervalo()
{
    return QStringLiteral("O valor está fora do intervalo permitido.") +
           QStringLiteral("O número deve ser maior ou igual a zero e menor que 999.999,99.") +
           QStringLiteral(" Se não for corrigido o número não será escrito por extenso.");
}

QString Extenso(Money valor, bool *foraDoIntervalo)
{
    // The bound itself is accepted; the test is on the amount as held, before rounding.
    const bool fora = valor.units() < 0 || valor.units() > MaiorValor;
    if (foraDoIntervalo)
        *foraDoIntervalo = fora;
    if (fora)
        return QString();

    // Rounded first, then divided by the Money units per centavo to get whole centavos.
    const qint64 centavos = valor.roundedToCents().units() / (Money::Scale / 100);
    // Less than half a centavo has no words either: it is written like zero.
    if (centavos == 0)
        return QString();

    // "000000.00": thousands group, units group, centavos.
    const QString inteiro = QString::number(centavos / 100).rightJustified(6, u'0');
    // For 1.001,05: centavos 100105, inteiro "001001", fracao "05", milhares "001", unidades
    // "001".
    const QString fracao = QString::number(centavos % 100).rightJustified(2, u'0');
    const QStringView milhares = QStringView(inteiro).left(3);
    const QStringView unidades = QStringView(inteiro).mid(3);

    const QString t = ExtensoCentena(milhares);
    const QString h = ExtensoCentena(unidades);
    // The centavos are padded to three digits ("005") because ExtensoCentena accepts only exactly
    // three.
    const QString c = ExtensoCentena(QStringLiteral("0") + fracao);

    QString texto = t;
    if (!t.isEmpty())
        texto += se(unidades == u"000", QStringLiteral(" Mil Reais"), QStringLiteral(" Mil, e "));
    texto += h;
    // "Real" is singular only when the whole amount is exactly one real; 1.001 gives "Um Mil, e Um
    // Reais".
    if (t.isEmpty() && unidades == u"001")
        texto += QStringLiteral(" Real");
    else if (unidades != u"000")
        texto += QStringLiteral(" Reais");

    if (c.isEmpty())
        return texto + u'.';
    // With no reais, the centavos stand alone: 0,05 gives "Cinco Centavos."
    if (t.isEmpty() && h.isEmpty())
        texto = c;
    else
        texto += QStringLiteral(", e ") + c;
    return texto + se(fracao == u"01", QStringLiteral(" Centavo."), QStringLiteral(" Centavos."));
}

QString Extenso(Money valor, Dialogs &dialogs, QWidget *parent)
{
    bool fora = false;
    const QString texto = Extenso(valor, &fora);
    // The text is still returned, and it is empty when out of range.
    if (fora)
        dialogs.message(mensagemForaDoIntervalo(), QString(), Dialogs::Kind::Plain, parent);
    return texto;
}

QString dataDeEmissao(const QDate &data)
{
    static const char16_t *const meses[] = {u"janeiro",  u"fevereiro", u"março",    u"abril",
                                            u"maio",     u"junho",     u"julho",    u"agosto",
                                            u"setembro", u"outubro",   u"novembro", u"dezembro"};
    // An invalid date gives an empty string before the month index is used.
    if (!data.isValid())
        return QString();
    // The day is padded to two digits and the year to four.
    return QStringLiteral("%1 de %2 de %3")
        .arg(data.day(), 2, 10, QLatin1Char('0'))
        .arg(QString::fromUtf16(meses[data.month() - 1]))
        .arg(data.year(), 4, 10, QLatin1Char('0'));
}

} // namespace Extens
