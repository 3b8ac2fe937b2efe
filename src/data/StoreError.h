#pragma once

#include <QString>

#include <stdexcept>

// An error of the store, with the Portuguese message the operator sees.
class StoreError : public std::runtime_error
{
public:
    explicit StoreError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};

// An amount that would leave the range the store holds exactly.
class MoneyOverflow : public StoreError
{
public:
    using StoreError::StoreError;
};

// The database server could not be reached, or the connection to it was lost. The action
// failed whole; the next one connects again.
class ConnectionError : public StoreError
{
public:
    using StoreError::StoreError;
};
