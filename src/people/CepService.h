#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

class QNetworkAccessManager;
class QSettings;

// The postal-code (CEP) web service: one GET of web_cep.php answered in query-string form
// ("&uf=GO&cidade=Goi%E2nia&bairro=...").
namespace CepResponse
{

// "+" is a space, "%" and two hexadecimal digits the Latin-1 character of that code
// (1 to 255), as QByteArray::fromPercentEncoding reads them.
QString decode(const QByteArray &body);
// The decoded text cut at every "&" (and line break) into name=value lines.
QStringList lines(const QString &decoded);
// The value of the first line with that name, whatever its case; "" when there is none.
QString value(const QStringList &lines, const QString &name);

} // namespace CepResponse

// Sends the request and waits for the answer with a local event loop that leaves the
// operator's input aside, so the window waits as the lookup requires, but never longer than
// the time-out without a byte from the service.
class CepService : public QObject
{
    Q_OBJECT
public:
    struct Reply {
        bool ok = false;
        QByteArray body;
        QString error; // the transport's text when !ok
    };

    static QString defaultHost();
    static constexpr double kDefaultTimeoutSeconds = 8;

    explicit CepService(QObject *parent = nullptr);
    ~CepService() override;

    // "web/cepHost" (a host, "host:port" or a full base address) and "web/cepTimeout"
    // (seconds) of the program's settings.
    void configure(const QSettings *settings);
    void setBaseAddress(const QString &hostOrUrl);
    QUrl baseAddress() const { return m_base; }
    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    int timeout() const { return m_timeoutMs; }

    QUrl requestUrl(const QString &cep) const;
    Reply get(const QString &cep);

    // What the operator reads when the lookup fails, in Portuguese.
    static QString errorText(QNetworkReply::NetworkError error, const QString &host, int timeoutMs);

private:
    QNetworkAccessManager *m_net;
    QUrl m_base;
    int m_timeoutMs = int(kDefaultTimeoutSeconds * 1000);
};
