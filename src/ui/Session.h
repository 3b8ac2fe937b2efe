#pragma once

#include <QString>

// The current login, for the whole run.
class Session
{
public:
    bool loggedIn() const { return m_loggedIn; }
    QString login() const { return m_login; }   // the name typed at the last good login
    bool isSupervisor() const { return m_loggedIn && m_login == QLatin1String("SUP"); }

    void logIn(const QString &login)
    {
        m_login = login;
        m_loggedIn = true;
    }
    void logOff() { m_loggedIn = false; }

private:
    bool m_loggedIn = false;
    QString m_login;
};
