/*
 * Builds a customer's mailto link and supplies the default way of opening links.
 */
#include "MailLink.h"

#include <QDesktopServices>

QUrl customerMailUrl(const QString &email, const QString &nome)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(email.trimmed(), QUrl::DecodedMode);
    const QByteArray query =
        "subject=" + QUrl::toPercentEncoding(QStringLiteral("Ordem de Serviço")) +
        "&Body=" + QUrl::toPercentEncoding(QStringLiteral("Olâ Sr.(a) ") + nome.trimmed());
    // StrictMode keeps the percent-encoding built above exactly as given.
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return url;
}

UrlOpener systemUrlOpener()
{
    return [](const QUrl &url) { return QDesktopServices::openUrl(url); };
}
