/*
 * Tries one PostgreSQL login through a throwaway Qt connection and returns the failure text, or an
 * empty string on success. Known libpq keys go to the driver's setters. Every other parameter
 * except the password goes through the connect options, with a short time-out. The password typed
 * for this attempt replaces any stored one.
 */
#include "ConnectionTester.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QUuid>

QString QpsqlTester::testar(const ConnInfo::Params &params, const QString &senha)
{
    // A fresh UUID makes the connection name unique, so a test never replaces or reuses another
    // registered connection.
    const QString nome =
        QStringLiteral("quilon-teste-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString erro;
    {
        // The handle lives in this inner block so that it is destroyed before removeDatabase runs,
        // which Qt expects of a connection being removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nome);
        if (!db.isValid()) {
            erro = QStringLiteral("O driver do PostgreSQL (QPSQL) não está instalado.");
        } else {
            // The driver quotes what it is given by its own setters; the rest goes as options,
            // ours last so that the short time-out wins.
            ConnInfo::Params outros;
            for (const ConnInfo::Param &p : params) {
                if (p.key == QLatin1String("host"))
                    db.setHostName(p.value);
                else if (p.key == QLatin1String("port"))
                    db.setPort(p.value.toInt());
                else if (p.key == QLatin1String("dbname"))
                    db.setDatabaseName(p.value);
                else if (p.key == QLatin1String("user"))
                    db.setUserName(p.value);
                else if (p.key != QLatin1String("password"))
                    outros << p;
            }
            outros << ConnInfo::Param{QStringLiteral("connect_timeout"),
                                      QString::number(kTimeoutSegundos)};
            db.setConnectOptions(ConnInfo::format(outros));
            db.setPassword(senha);
            if (!db.open()) {
                // The server's own text comes first, then Qt's combined message, then a fixed
                // sentence, so the result is never empty on failure.
                erro = db.lastError().databaseText().trimmed();
                if (erro.isEmpty())
                    erro = db.lastError().text().trimmed();
                if (erro.isEmpty())
                    erro = QStringLiteral("Não foi possível conectar ao servidor.");
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(nome);
    return erro;
}
