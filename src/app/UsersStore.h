#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>

struct AppContext;
class Database;
class QSettings;
class QWidget;

// The few store functions of the login and the users windows on USUARIOS.DB.
namespace UsersStore
{

struct UserRow {
    qint64 id = 0;
    QString login;
    QString status;
};

// Rows whose LOGIN equals login exactly and whose SENHA passes the check for password.
// A legacy password kept in the clear is stored hashed from its first right login.
// Throws StoreError when the users table cannot be read.
QVector<UserRow> matching(Database &db, const QString &login, const QString &password);

bool isEmpty(Database &db);

// True when another row (any row but the one whose ID is `ownId`; a null ownId is a row not
// stored yet) holds exactly this login. Read from the store, not from a view, so that a login
// saved meanwhile on another terminal counts.
bool loginEmUso(Database &db, const QString &login, const QVariant &ownId);

// On a store without users, asks twice for the supervisor's password and creates "SUP" with
// it. False when the operator gave up (the program cannot be used without a supervisor).
bool ensureSupervisor(AppContext &ctx, QWidget *parent);

inline constexpr int MaxPasswordLength = 15;

} // namespace UsersStore
