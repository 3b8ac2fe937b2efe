#pragma once

#include <QString>

// Passwords on USUARIOS.DB rows: Argon2id strings with a fresh salt each.
namespace Passwords
{

QString hash(const QString &password);
// A stored value that is not an Argon2id string is a legacy plain password,
// compared exactly as it stands.
bool check(const QString &typed, const QString &stored);
bool isHashed(const QString &stored);

} // namespace Passwords
