/*
 * Builds the map search and parcel tracking URLs from a host setting and the operator's text. The
 * base comes from QSettings, or from the default, through soOHost, which keeps only the scheme,
 * host and port. monta then adds a fixed path and a query in which every key and value is
 * percent-encoded. Because base falls back to the default when the setting gives no usable host,
 * the caller always gets an http or https base unless the default itself gives none.
 */
#include "EnderecosWeb.h"

#include <QList>
#include <QPair>
#include <QSettings>

namespace EnderecosWeb
{

namespace
{

// Every byte but the unreserved ones (letters, digits, "-._~") as %XX of its UTF-8 form: a
// "+" stays a plus sign and "&", "=", "#" stay inside their value.
QString encode(const QString &valor)
{
    // For example, "SP - Rua A&B" becomes "SP%20-%20Rua%20A%26B".
    return QString::fromLatin1(QUrl::toPercentEncoding(valor));
}

QUrl monta(const QUrl &base, const QString &caminho,
           const QList<QPair<QString, QString>> &chaves)
{
    QStringList pares;
    for (const auto &[chave, valor] : chaves)
        pares << encode(chave) + QLatin1Char('=') + encode(valor);
    QUrl url;
    // Only the scheme, host and port come from base; any path or query base carries is replaced.
    url.setScheme(base.scheme());
    url.setHost(base.host());
    url.setPort(base.port());
    url.setPath(caminho);
    // The query is already fully encoded, so it is set as it stands in StrictMode and the %XX
    // sequences are kept as given.
    url.setQuery(pares.join(QLatin1Char('&')), QUrl::StrictMode);
    return url;
}

// Scheme, host and port of the text; empty when it names no http or https host.
QUrl soOHost(const QString &texto)
{
    QString t = texto.trimmed();
    if (!t.contains(QLatin1String("://")))
        t.prepend(QLatin1String("https://"));
    const QUrl lido(t, QUrl::StrictMode);
    const QString esquema = lido.scheme().toLower();
    // No host, or a scheme other than http or https, yields an empty URL, which makes base use the
    // default.
    if (!lido.isValid() || lido.host().isEmpty() ||
        (esquema != QLatin1String("http") && esquema != QLatin1String("https")))
        return QUrl();
    QUrl url;
    url.setScheme(esquema);
    url.setHost(lido.host());
    url.setPort(lido.port());
    return url;
}

QUrl daConfiguracao(const QSettings *settings, const char *chave, const QString &padrao)
{
    // With no settings object, or no value under the key, the default text is used. A value that
    // is present but unusable falls back to the default in base.
    const QString texto =
        settings ? settings->value(QLatin1String(chave), padrao).toString() : padrao;
    return base(texto, padrao);
}

} // namespace

QString mapasPadrao()
{
    return QStringLiteral("https://maps.google.com");
}

QString rastreamentoPadrao()
{
    return QStringLiteral("https://websro.correios.com.br");
}

QUrl base(const QString &texto, const QString &padrao)
{
    const QUrl lido = soOHost(texto);
    // If the default gives no host either, the result is empty.
    return lido.isEmpty() ? soOHost(padrao) : lido;
}

QUrl baseDosMapas(const QSettings *settings)
{
    return daConfiguracao(settings, kChaveMapas, mapasPadrao());
}

QUrl baseDoRastreamento(const QSettings *settings)
{
    return daConfiguracao(settings, kChaveRastreamento, rastreamentoPadrao());
}

QUrl mapa(const QUrl &base, const QString &texto)
{
    return monta(base, QStringLiteral("/maps"),
                 {{QStringLiteral("f"), QStringLiteral("q")},
                  {QStringLiteral("source"), QStringLiteral("s_q")},
                  {QStringLiteral("hl"), QStringLiteral("pt-BR")},
                  {QStringLiteral("geocode"), QString()},
                  {QStringLiteral("q"), texto}});
}

QUrl rastreamento(const QUrl &base, const QString &codigo)
{
    return monta(base, QStringLiteral("/sro_bin/txect01$.QueryList"),
                 {{QStringLiteral("P_LINGUA"), QStringLiteral("001")},
                  {QStringLiteral("P_TIPO"), QStringLiteral("001")},
                  {QStringLiteral("P_COD_UNI"), codigo}});
}

QString textoDaBusca(const QString &cidade, const QString &estado, const QString &rua)
{
    return cidade + QStringLiteral(" - ") + estado + QLatin1Char(' ') + rua;
}

} // namespace EnderecosWeb
