/*
 * Fetches address data for a CEP from a web service and parses its answer. CepService builds the
 * request URL from a base address set at construction or by configure. It sends the request with a
 * transfer time-out and blocks in a local event loop until the reply finishes; failures become
 * Portuguese messages from errorText. The CepResponse functions then turn a successful body into
 * text, split it into name=value lines and look names up, to be called in that order.
 */
#include "CepService.h"

#include <QEventLoop>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QScopeGuard>
#include <QSettings>
#include <QUrlQuery>

namespace CepResponse
{

QString decode(const QByteArray &body)
{
    // "+" becomes a space before percent-decoding, so an encoded "%2B" still ends as a literal
    // plus; fromLatin1 then maps each remaining byte to the character of the same code.
    QByteArray bytes = body;
    bytes.replace('+', ' ');
    // Codes 1 to 255: a NUL would cut the value short in the store.
    return QString::fromLatin1(QByteArray::fromPercentEncoding(bytes).replace('\0', QByteArray()));
}

QStringList lines(const QString &decoded)
{
    // Empty pieces, such as the one before a leading "&" or between "\r" and "\n", are dropped:
    // "&uf=GO&cidade=X\r\n" gives ["uf=GO", "cidade=X"].
    QString text = decoded;
    // A trailing line break of the body must not end up inside the last value.
    text.replace(QLatin1Char('\r'), QLatin1Char('&')).replace(QLatin1Char('\n'), QLatin1Char('&'));
    return text.split(QLatin1Char('&'), Qt::SkipEmptyParts);
}

QString value(const QStringList &lines, const QString &name)
{
    for (const QString &line : lines) {
        // The name ends at the first "=", so a value may itself hold "="; a line with no "=" never
        // matches.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && line.left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}

} // namespace CepResponse

QString CepService::defaultHost()
{
    return QStringLiteral("cep.republicavirtual.com.br");
}

CepService::CepService(QObject *parent) : QObject(parent), m_net(new QNetworkAccessManager(this))
{
    setBaseAddress(defaultHost());
}

CepService::~CepService() = default;

void CepService::configure(const QSettings *settings)
{
    if (!settings)
        return;
    setBaseAddress(settings->value(QStringLiteral("web/cepHost"), defaultHost()).toString());
    bool ok = false;
    const double seconds = settings->value(QStringLiteral("web/cepTimeout")).toDouble(&ok);
    // A time-out of "2.5" gives 2500 ms; a missing, non-numeric, zero or negative one falls back
    // to 8 seconds.
    m_timeoutMs = int((ok && seconds > 0 ? seconds : kDefaultTimeoutSeconds) * 1000);
}

void CepService::setBaseAddress(const QString &hostOrUrl)
{
    QString text = hostOrUrl.trimmed();
    if (text.isEmpty())
        text = defaultHost();
    if (!text.contains(QLatin1String("://")))
        text.prepend(QLatin1String("http://"));
    m_base = QUrl(text);
}

QUrl CepService::requestUrl(const QString &cep) const
{
    QUrl url = m_base;
    QString path = url.path();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    url.setPath(path + QLatin1String("web_cep.php"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("cep"), cep);
    query.addQueryItem(QStringLiteral("formato"), QStringLiteral("query_string"));
    url.setQuery(query);
    return url;
}

// For a time-out the seconds are written with a decimal comma: 2500 ms reads "2,5", 8000 ms reads
// "8".
QString CepService::errorText(QNetworkReply::NetworkError error, const QString &host, int timeoutMs)
{
    using E = QNetworkReply::NetworkError;
    // Qt's texts are in English: the ones a lookup can meet, in the operator's words.
    static const QHash<E, const char *> textos = {
        {E::ConnectionRefusedError, "O serviço de CEP recusou a conexão (%1)."},
        {E::RemoteHostClosedError, "O serviço de CEP fechou a conexão antes de responder (%1)."},
        {E::HostNotFoundError, "O endereço do serviço de CEP não foi encontrado (%1). Verifique "
                               "a conexão com a internet."},
        {E::SslHandshakeFailedError,
         "Não foi possível estabelecer a conexão segura com o serviço de CEP (%1)."},
        {E::TemporaryNetworkFailureError, "A conexão com a rede caiu durante a consulta do CEP "
                                          "(%1)."},
        {E::NetworkSessionFailedError, "O computador está sem conexão com a rede (%1)."},
        {E::UnknownNetworkError, "A rede não alcança o serviço de CEP (%1): verifique a conexão "
                                 "com a rede e com a internet."},
        {E::ProxyConnectionRefusedError, "O proxy da rede recusou a conexão (%1)."},
        {E::ProxyConnectionClosedError, "O proxy da rede fechou a conexão (%1)."},
        {E::ProxyNotFoundError, "O proxy da rede não foi encontrado (%1)."},
        {E::ProxyTimeoutError, "O proxy da rede não respondeu a tempo (%1)."},
        {E::ProxyAuthenticationRequiredError, "O proxy da rede pede usuário e senha (%1)."},
        {E::ContentNotFoundError, "O serviço de CEP não foi encontrado nesse endereço (%1). "
                                  "Verifique a configuração web/cepHost."},
        {E::ContentAccessDenied, "O serviço de CEP recusou o acesso (%1)."},
        {E::AuthenticationRequiredError, "O serviço de CEP recusou o acesso (%1)."},
        {E::ProtocolUnknownError, "O endereço do serviço de CEP não é válido (%1). Verifique a "
                                  "configuração web/cepHost."},
        {E::InternalServerError, "O serviço de CEP está com problemas e não respondeu à consulta "
                                 "(%1)."},
        {E::ServiceUnavailableError, "O serviço de CEP está fora do ar no momento (%1)."},
    };
    // The transfer time-out aborts the request: Qt calls it a cancel.
    if (error == E::TimeoutError || error == E::OperationCanceledError)
        return QStringLiteral("O serviço de CEP não respondeu em %1 segundos (%2).")
            .arg(QString::number(timeoutMs / 1000.0, 'g', 3)
                     .replace(QLatin1Char('.'), QLatin1Char(',')),
                 host);
    // An error not in the table gives a null pointer here, so the generic message with the numeric
    // code is used.
    if (const char *texto = textos.value(error))
        return QString::fromUtf8(texto).arg(host);
    return QStringLiteral("Não foi possível consultar o serviço de CEP (%1): erro de rede %2.")
        .arg(host)
        .arg(int(error));
}

CepService::Reply CepService::get(const QString &cep)
{
    QNetworkRequest request(requestUrl(cep));
    // Given up when the service sends nothing for that long.
    request.setTransferTimeout(m_timeoutMs);
    QNetworkReply *reply = m_net->get(request);
    // deleteLater frees the reply on every path out of this method once control is back in the
    // event loop.
    const auto descarta = qScopeGuard([reply] { reply->deleteLater(); });
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The reply may already be finished, and its finished signal gone, before the connection;
    // waiting then would never return.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    Reply result;
    // Errors name only the configured host, not the whole request URL.
    result.ok = reply->error() == QNetworkReply::NoError;
    if (result.ok)
        result.body = reply->readAll();
    else
        result.error = errorText(reply->error(), m_base.host(), m_timeoutMs);
    return result;
}
