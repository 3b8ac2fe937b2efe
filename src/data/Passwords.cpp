/*
 * Hashes passwords into Argon2id strings with libsodium and checks a typed password against either
 * such a string or a legacy plain value. libsodium is initialised lazily before any call into it.
 */
#include "Passwords.h"
#include "StoreError.h"

#include <sodium.h>

namespace
{
void ensureSodium()
{
    // The function-local static runs sodium_init once per process; a failure is remembered, so
    // every later call throws too.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw StoreError(QStringLiteral("Falha ao iniciar a biblioteca de criptografia."));
}
} // namespace

namespace Passwords
{

QString hash(const QString &password)
{
    ensureSodium();
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // Interactive limits: a login must answer at once on a shop's machine.
    if (crypto_pwhash_str(out, pw.constData(), quint64(pw.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw StoreError(QStringLiteral("Memória insuficiente para gravar a senha."));
    return QString::fromLatin1(out);
}

bool isHashed(const QString &stored)
{
    return stored.startsWith(QLatin1String("$argon2id$"));
}

bool check(const QString &typed, const QString &stored)
{
    // A plain stored value matches only an identical typed text, and an empty stored value never
    // matches.
    if (!isHashed(stored))
        return !stored.isEmpty() && typed == stored;
    ensureSodium();
    const QByteArray s = stored.toLatin1();
    const QByteArray pw = typed.toUtf8();
    return crypto_pwhash_str_verify(s.constData(), pw.constData(), quint64(pw.size())) == 0;
}

} // namespace Passwords
