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
void requireUnlocked(Database &db)
{
    if (!db.usersTableUnlocked())
        throw StoreError(QStringLiteral("Senha da tabela USUARIOS.DB não informada ou inválida."));
}
} // namespace

QString tablePassword(const QSettings *settings)
{
    return settings ? settings->value(QStringLiteral("dados/senhaTabelaUsuarios")).toString()
                    : QString();
}

void unlock(AppContext &ctx)
{
    ctx.db.setTablePassword(tablePassword(ctx.settings));
}

QVector<UserRow> matching(Database &db, const QString &login, const QString &password)
{
    requireUnlocked(db);
    Query q(db,
            QStringLiteral("select ID, LOGIN, STATUS, SENHA from USUARIOS where LOGIN = :login"));
    q.bind(QStringLiteral("login"), login);
    q.open();
    QVector<UserRow> rows;
    for (int i = 0; i < q.recordCount(); ++i) {
        // The engine's text order folds case; the login must match exactly.
        if (q.valueAt(i, QStringLiteral("LOGIN")).toString() != login)
            continue;
        if (!Passwords::check(password, q.valueAt(i, QStringLiteral("SENHA")).toString()))
            continue;
        rows.append({q.valueAt(i, QStringLiteral("ID")).toLongLong(), login,
                     q.valueAt(i, QStringLiteral("STATUS")).toString()});
    }
    return rows;
}

bool isEmpty(Database &db)
{
    requireUnlocked(db);
    Query q(db, QStringLiteral("select count(*) as N from USUARIOS"));
    q.open();
    return q.valueAt(0, QStringLiteral("N")).toLongLong() == 0;
}

bool ensureSupervisor(AppContext &ctx, QWidget *parent)
{
    unlock(ctx);
    if (!isEmpty(ctx.db))
        return true;
    const QString caption = QStringLiteral("Primeiro acesso");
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
        if (first.size() > MaxPasswordLength) {
            ctx.dialogs.message(QStringLiteral("A senha pode ter no máximo 15 caracteres."),
                                caption, Dialogs::Kind::Error, parent);
            continue;
        }
        if (!ctx.dialogs.prompt(caption, QStringLiteral("Repita a senha do supervisor:"), second,
                                true, parent))
            return false;
        if (second.toLower() != first) {
            ctx.dialogs.message(QStringLiteral("As senhas digitadas não conferem."), caption,
                                Dialogs::Kind::Error, parent);
            continue;
        }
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
