#include "CepService.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSettings>
#include <QTimer>
#include <QUrlQuery>

namespace
{

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

namespace CepResponse
{

QString decode(const QByteArray &body)
{
    QString out;
    out.reserve(body.size());
    const qsizetype n = body.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = body[i];
        if (c == '+') {
            out += QLatin1Char(' ');
        } else if (c == '%') {
            const int hi = i + 1 < n ? hexDigit(body[i + 1]) : -1;
            const int lo = i + 2 < n ? hexDigit(body[i + 2]) : -1;
            const int code = hi < 0 || lo < 0 ? 0 : hi * 16 + lo;
            if (code > 0)
                out += QChar(code);
            i += 2;
        } else {
            out += QChar(uchar(c));
        }
    }
    return out;
}

QStringList lines(const QString &decoded)
{
    QString text = decoded;
    // A trailing line break of the body must not end up inside the last value.
    text.replace(QLatin1Char('\r'), QLatin1Char('&')).replace(QLatin1Char('\n'), QLatin1Char('&'));
    return text.split(QLatin1Char('&'), Qt::SkipEmptyParts);
}

QString value(const QStringList &lines, const QString &name)
{
    for (const QString &line : lines) {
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

CepService::Reply CepService::get(const QString &cep)
{
    Reply result;
    QNetworkRequest request(requestUrl(cep));
    QPointer<QNetworkReply> reply = m_net->get(request);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    connect(reply.data(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    timer.start(m_timeoutMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    if (timedOut && reply && !reply->isFinished()) {
        reply->abort();
        result.error = tr("O serviço de CEP não respondeu em %1 segundos (%2).")
                           .arg(QString::number(m_timeoutMs / 1000.0, 'g', 3)
                                    .replace(QLatin1Char('.'), QLatin1Char(',')),
                                m_base.host());
    } else if (reply->error() != QNetworkReply::NoError) {
        result.error = reply->errorString();
    } else {
        result.ok = true;
        result.body = reply->readAll();
    }
    if (reply)
        reply->deleteLater();
    return result;
}
