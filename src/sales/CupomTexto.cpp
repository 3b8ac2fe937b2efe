/*
 * Builds the receipt line by line into one string, padding and cutting each field to fixed widths
 * counted in characters rather than bytes, then encodes it in the configured code page. Values
 * taken from the order and the configuration pass through a cleaner first, so accents take one
 * position and stray control codes cannot reach the printer. The totals are the only lines that
 * leave condensed print, and only for the amount.
 */
#include "CupomTexto.h"

#include "Formats.h"
#include "PaginaDeCodigo.h"

namespace CupomTexto
{

namespace
{

const QChar kCondensado(0x0F);    // condensed print on
const QChar kFimCondensado(0x12); // condensed print off
const QString kFimDeLinha = QStringLiteral("\r\n");

// Composed accents count as one character; control characters in a value would reach the
// printer as commands.
QString limpo(const QString &valor)
{
    QString s = valor.normalized(QString::NormalizationForm_C);
    // Example: a tab or escape typed into a customer name prints as '?'.
    for (QChar &c : s)
        if (c.category() == QChar::Other_Control)
            c = u'?';
    return s;
}

// Where the character after `i` begins: a surrogate pair is one character.
qsizetype proximo(const QString &s, qsizetype i)
{
    // A high surrogate at the end of the string, or one not followed by a low surrogate, counts as
    // a character on its own.
    return s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate() ? i + 2
                                                                                         : i + 1;
}

qsizetype largura(const QString &s)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < s.size(); i = proximo(s, i))
        ++n;
    return n;
}

QString corta(const QString &s, qsizetype maximo)
{
    qsizetype i = 0;
    // Stops after `maximo` characters or at the end of the string, so a surrogate pair is never
    // split.
    for (qsizetype n = 0; n < maximo && i < s.size(); ++n)
        i = proximo(s, i);
    return s.left(i);
}

// printf's "%-N.Ms": left-aligned, at least `minimo` wide, cut to `maximo` when given.
QString esquerda(const QString &s, qsizetype minimo, qsizetype maximo = -1)
{
    const QString t = maximo >= 0 ? corta(s, maximo) : s;
    const qsizetype n = largura(t);
    // Example: esquerda("12.5", 6, 5) gives "12.5  ", while esquerda("123456", 6, 5) cuts to
    // "12345" and then pads to "12345 ".
    return n >= minimo ? t : t + QString(minimo - n, u' ');
}

QString direita(const QString &s, qsizetype minimo)
{
    const qsizetype n = largura(s);
    // Pads on the left only; a longer string is returned whole.
    return n >= minimo ? s : QString(minimo - n, u' ') + s;
}

QString regra()
{
    return esquerda(QString(54, u'-'), 50);
}

} // namespace

QString texto(const Pedido &pedido, const ConfigIni &config, const QDateTime &agora)
{
    QString t;
    auto linha = [&t](const QString &s) { t += s + kFimDeLinha; };
    // A null order number leaves the space after the label blank.
    const QString numero = pedido.numero.isNull() ? QString()
                                                  : Formats::formatFloat(pedido.numero.toDouble(),
                                                                         QStringLiteral("00000"));

    t += kCondensado;
    linha(esquerda(limpo(config.nome), 50));
    linha(esquerda(limpo(config.endereco) + QStringLiteral(" - ") + limpo(config.bairro), 50));
    linha(
        esquerda(limpo(config.cidade) + QStringLiteral(" - Fone: ") + limpo(config.telefone), 50));
    linha(esquerda(QStringLiteral("CNPJ.: ") + limpo(config.cnpj) + QStringLiteral(" - I.E: ") +
                       limpo(config.ie),
                   50));
    linha(regra());
    linha(esquerda(QStringLiteral("Pedido No.: ") + numero, 50));
    linha(esquerda(QStringLiteral("Cliente...: ") + limpo(pedido.cliente), 50));
    linha(esquerda(QStringLiteral("Data.......: ") + Formats::date(agora.date()) +
                       QStringLiteral(" Hora: ") + Formats::time(agora.time(), true),
                   30));
    linha(QString());
    linha(esquerda(QStringLiteral("QTDE. PRODUTO                    VALOR UN  VALOR TOTAL"), 50));
    linha(regra());
    for (const Item &item : pedido.itens) {
        // An item without a quantity leaves its column blank, and a missing price prints as a
        // default Money.
        const QString qtd = item.quantidade ? Formats::general(*item.quantidade) : QString();
        // Item columns: the quantity is cut to 5 and padded to 6, the description is cut and
        // padded to 28, and the unit price is padded to 12.
        linha(esquerda(qtd, 6, 5) + esquerda(limpo(item.descricao), 28, 28) +
              esquerda(Formats::currency(item.precoUnitario.value_or(Money())), 12) +
              esquerda(Formats::currency(item.subtotal.value_or(Money())), 2));
    }
    t += kCondensado;
    linha(regra());
    const QList<QPair<QString, Money>> totais{{QStringLiteral("SUB-TOTAL R$...:"), pedido.subtotal},
                                              {QStringLiteral("DESCONTO R$....:"), pedido.desconto},
                                              {QStringLiteral("VALOR TOTAL R$.:"), pedido.total}};
    for (const auto &[rotulo, valor] : totais) {
        // The label is cut to 31 and padded to 36. Condensed print is switched off just for the
        // amount and back on after the CR LF, so each total ends on its own line.
        t += esquerda(rotulo, 36, 31) + kFimCondensado + direita(Formats::currency(valor), 2) +
             kFimDeLinha + kCondensado;
    }
    linha(regra());
    linha(esquerda(QStringLiteral("Vendedor: ") + limpo(pedido.vendedor), 50));
    linha(regra());
    linha(esquerda(QStringLiteral("AGRADECEMOS A PREFERENCIA !"), 50));
    linha(regra());
    linha(esquerda(QStringLiteral("%$%#@&*&%$#@$@#%$%$&%$%&*%$#@!%$#@!@#%$#@#$%#@%&*&%$#@"), 50));
    for (int i = 0; i < 5; ++i)
        linha(QString());
    return t;
}

QByteArray bytes(const Pedido &pedido, const ConfigIni &config, const QDateTime &agora)
{
    const auto pagina =
        PaginaDeCodigo::porNome(config.codePage).value_or(PaginaDeCodigo::Pagina::Windows1252);
    return PaginaDeCodigo::codifica(texto(pedido, config, agora), pagina);
}

} // namespace CupomTexto
