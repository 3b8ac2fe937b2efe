#include "TempStore.h"
#include "Query.h"
#include "Table.h"

#include <QDir>

TempStore::TempStore(const QString &subfolder)
{
    DatabaseOptions o;
    o.dataFolder = subfolder.isEmpty() ? m_dir.path() : m_dir.filePath(subfolder);
    QDir().mkpath(o.dataFolder);
    m_db = std::make_unique<Database>(o);
    m_db->open();
}

qint64 TempStore::insert(const QString &table, const QVariantMap &values)
{
    Table t(*m_db, table);
    t.open();
    t.append();
    for (auto it = values.begin(); it != values.end(); ++it)
        t.setValue(it.key(), it.value());
    t.post();
    return t.bookmark();
}

QVariant TempStore::scalar(const QString &sql, const QVariantMap &binds)
{
    Query q(*m_db, sql);
    for (auto it = binds.begin(); it != binds.end(); ++it)
        q.bind(it.key(), it.value());
    q.open();
    return q.isEmpty() ? QVariant() : q.valueAt(0, q.fieldNames().value(0));
}
