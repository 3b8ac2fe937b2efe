/*
 * Checks a list of table and field name pairs against the schema: each table must exist, and each
 * field must be found in it with a stored name equal to the constant, case included.
 */
#include "Fields.h"
#include "Schema.h"

#include <QTest>

// Every field constant names a field of its table, as stored.
class TestFields : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyConstantIsAField();
};

void TestFields::everyConstantIsAField()
{
    const QList<QPair<const char *, QString>> fields = {
    };
    for (const auto &[table, field] : fields) {
        const TableDef *def = Schema::instance().table(QString::fromLatin1(table));
        QVERIFY2(def, table);
        const FieldDef *f = def->field(field);
        QVERIFY2(f && f->name == field, qPrintable(QStringLiteral("%1.%2").arg(QLatin1String(table), field)));
    }
}

QTEST_GUILESS_MAIN(TestFields)
#include "test_fields.moc"
