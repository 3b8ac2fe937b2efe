/*
 * Reads and writes the USUARIOS table through Query and Table. matching and loginEmUso let SQL
 * pick candidate rows by login and then compare the login again exactly in C++; matching also
 * checks each password and rewrites a clear-text one as a hash. isEmpty counts the rows, and
 * ensureSupervisor uses it to decide whether to run the first-access prompts and insert the SUP
 * row. A StoreError from a query reaches the caller everywhere except inside rehash.
 */
#include "UsersStore.h"

#include "AppContext.h"
#include "Database.h"
#include "Passwords.h"
#include "Query.h"
#include "StoreError.h"
#include "Table.h"

#include <QSettings>

namespace UsersStore
{

namespace
{
// A legacy password kept in the clear is replaced by its hash the first time it is typed
// right. A store that cannot be written does not stop the login: the next one tries again.
void rehash(Database &db, qint64 id, const QString &password)
{
    try {
        // The row is found by ID, and the new value is the hash of the typed password, never the
        // plain text.
        Query q(db, QStringLiteral("UPDATE USUARIOS SET SENHA = :senha WHERE ID = :id"));
        q.bind(QStringLiteral("senha"), Passwords::hash(password));
        q.bind(QStringLiteral("id"), id);
        q.exec();
    } catch (const StoreError &) {
    }
}
} // namespace

QVector<UserRow> matching(Database &db, const QString &login, const QString &password)
{
    Query q(db,
            QStringLiteral("select ID, LOGIN, STATUS, SENHA from USUARIOS where LOGIN = :login"));
    q.bind(QStringLiteral("login"), login);
    q.open();
    QVector<UserRow> rows;
    // Each returned row is checked on its own, so several rows with the same exact login and a
    // passing password are all returned.
    for (int i = 0; i < q.recordCount(); ++i) {
        // The engine's text order folds case; the login must match exactly.
        if (q.valueAt(i, QStringLiteral("LOGIN")).toString() != login)
            continue;
        const QString stored = q.valueAt(i, QStringLiteral("SENHA")).toString();
        if (!Passwords::check(password, stored))
            continue;
        rows.append({q.valueAt(i, QStringLiteral("ID")).toLongLong(), login,
                     q.valueAt(i, QStringLiteral("STATUS")).toString()});
        // The row is appended before the rehash, so the login succeeds even when the update cannot
        // be written.
        if (!Passwords::isHashed(stored))
            rehash(db, rows.last().id, password);
    }
    return rows;
}

bool loginEmUso(Database &db, const QString &login, const QVariant &ownId)
{
    Query q(db, QStringLiteral("select ID, LOGIN from USUARIOS where LOGIN = :login"));
    q.bind(QStringLiteral("login"), login);
    q.open();
    for (int i = 0; i < q.recordCount(); ++i) {
        // The comparison in SQL may ignore case or accents; a login is matched exactly.
        if (q.valueAt(i, QStringLiteral("LOGIN")).toString() != login)
            continue;
        // With a null ownId any exact match counts; otherwise only a different ID does. E.g.
        // editing row 7 while keeping its login: only row 7 matches, so the result is false.
        if (ownId.isNull() || q.valueAt(i, QStringLiteral("ID")).toLongLong() != ownId.toLongLong())
            return true;
    }
    return false;
}

bool isEmpty(Database &db)
{
    Query q(db, QStringLiteral("select count(*) as N from USUARIOS"));
    q.open();
    // count(*) yields exactly one row, so reading row 0 is always possible; 0 users gives true.
    return q.valueAt(0, QStringLiteral("N")).toLongLong() == 0;
}

bool ensureSupervisor(AppContext &ctx, QWidget *parent)
{
    // A store that already has any user needs no supervisor prompt.
    if (!isEmpty(ctx.db))
        return true;
    const QString caption = QStringLiteral("Primeiro acesso");
    // Each error message sends the operator back to the first prompt; the loop ends only on a
    // cancel (false) or a stored row (true).
    for (;;) {
        QString first, second;
        if (!ctx.dialogs.prompt(caption,
                                QStringLiteral("Nenhum usuário cadastrado. Digite a senha do "
                                               "supervisor (login SUP):"),
                                first, true, parent))
            return false;
        // Password boxes force lower case, so the login could never type capitals.
        first = first.toLower();
        if (first.isEmpty()) {
            ctx.dialogs.message(QStringLiteral("A senha do supervisor não pode ficar em branco."),
                                caption, Dialogs::Kind::Error, parent);
            continue;
        }
        // Checked after lowercasing; e.g. 16 characters shows the error and asks again.
        if (first.size() > MaxPasswordLength) {
            ctx.dialogs.message(QStringLiteral("A senha pode ter no máximo 15 caracteres."),
                                caption, Dialogs::Kind::Error, parent);
            continue;
        }
        if (!ctx.dialogs.prompt(caption, QStringLiteral("Repita a senha do supervisor:"), second,
                                true, parent))
            return false;
        // The repeat is lowercased too, so it is compared the same way the first entry will be
        // stored.
        if (second.toLower() != first) {
            ctx.dialogs.message(QStringLiteral("As senhas digitadas não conferem."), caption,
                                Dialogs::Kind::Error, parent);
            continue;
        }
        // The new row goes in with Table's append, the field values and post; its inclusion date
        // comes from ctx.clock.
        Table users(ctx.db, QStringLiteral("USUARIOS.DB"));
        users.open();
        users.append();
        users.setValue(QStringLiteral("STATUS"), QStringLiteral("S"));
        users.setValue(QStringLiteral("DT_INC"), ctx.clock.today());
        users.setValue(QStringLiteral("NOME"), QStringLiteral("SUPERVISOR"));
        users.setValue(QStringLiteral("LOGIN"), QStringLiteral("SUP"));
        users.setValue(QStringLiteral("SENHA"), Passwords::hash(first));
        users.post();
        return true;
    }
}

} // namespace UsersStore
