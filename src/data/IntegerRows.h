#pragma once

#include <QSqlError>
#include <QSqlQuery>
#include <QVarLengthArray>
#include <QVariantList>

#include <functional>

// Runs a prepared query of whole numbers (row identities, sums in units) with its values and
// hands over its rows one at a time. False on an error, left in q.lastError().
inline bool readIntegerRows(QSqlQuery &q, const QVariantList &binds, int columns,
                            const std::function<void(const qint64 *)> &row)
{
    q.setForwardOnly(true);
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, binds[i]);
    if (!q.exec())
        return false;
    QVarLengthArray<qint64, 4> values(columns);
    while (q.next()) {
        for (int c = 0; c < columns; ++c)
            values[c] = q.value(c).toLongLong();
        row(values.data());
    }
    return !q.lastError().isValid();
}
