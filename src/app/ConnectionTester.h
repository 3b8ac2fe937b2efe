#pragma once

#include "ConnInfo.h"

#include <QString>

// One attempt to reach the database server with the values the operator typed; the dialog
// asks through it so that its tests need no server.
class ConnectionTester
{
public:
    virtual ~ConnectionTester() = default;
    // Empty when a connection was made; else the server's (or libpq's) reason. The password
    // is for this attempt only: empty leaves it to libpq (PGPASSWORD, ~/.pgpass).
    virtual QString testar(const ConnInfo::Params &params, const QString &senha) = 0;
};

// Through Qt's PostgreSQL driver, with a short connect_timeout.
class QpsqlTester : public ConnectionTester
{
public:
    static constexpr int kTimeoutSegundos = 5;
    QString testar(const ConnInfo::Params &params, const QString &senha) override;
};
