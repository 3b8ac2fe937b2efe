#pragma once

#include "DataSet.h"

#include <QHash>
#include <QVariantMap>
#include <QVector>

// The rows of an SQL statement on the store, with named parameters (:name).
// Table and field names may be written in any letter case and spelling ("tbControle.DB",
// [Nº Controle], "Conteúdo"); string literals may use single or double quotes.
class Query : public DataSet
{
    Q_OBJECT
public:
    explicit Query(Database &db, QObject *parent = nullptr);
    Query(Database &db, const QString &sql, QObject *parent = nullptr);

    void setSql(const QString &sql);
    QString sql() const { return m_sql; }
    void bind(const QString &name, const QVariant &value);
    void clearBinds() { m_binds.clear(); }

    void open() override; // runs a select and keeps its rows
    void close() override;
    bool isOpen() const override { return m_open; }
    // Runs a statement that returns no rows; returns the number of rows affected.
    int exec();

    int recordCount() const override { return int(m_rows.size()); }
    int recNo() const override { return m_pos; }
    bool moveTo(int row) override;

    QStringList fieldNames() const override { return m_columns; }
    bool hasField(const QString &name) const override { return column(name) >= 0; }
    QVariant value(const QString &field) const override;
    QVariant valueAt(int row, const QString &field) const override;
    const FieldDef *fieldDef(const QString &name) const override;

    // The statement as sent to the engine (for tests and error messages).
    static QString rewrite(const QString &sql, QStringList *tables = nullptr);

private:
    int column(const QString &name) const;

    QString m_sql;
    QVariantMap m_binds;
    bool m_open = false;
    QStringList m_columns;
    QHash<QString, int> m_exactColumns;
    QVector<const FieldDef *> m_columnDefs;
    QVector<QVector<QVariant>> m_rows;
    int m_pos = -1;
};
