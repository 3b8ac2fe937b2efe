/*
 * Table is a scrollable, editable view of one schema table. It keeps only the ordered row ids that
 * pass its master link, range and filter, and reads field values on demand into a cache around the
 * row being shown. whereClause and orderClause build the SQL that reload runs to fill m_ids; row
 * and fetchAround fill m_cache, which is dropped whenever the database's generation for the table
 * changes. Editing goes through m_buffer: edit reads the stored row afresh, setValue converts each
 * value, and post validates, writes and calls place to put the row where the order wants it
 * without reading every id again. Navigating and reordering calls first run checkBrowseMode, which
 * posts or cancels a pending edit here and in detail views.
 */
#include "Table.h"
#include "Database.h"
#include "StoreError.h"
#include "Typed.h"

#include <QDate>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTime>

#include <cmath>

namespace
{

// Example: a fetch for position 100 reads the uncached rows at positions 84 to 147; a fetch for
// position 3 reads positions 0 to 50.
constexpr int kFetchBefore = 16;
constexpr int kFetchAfter = 48;
// Once the cache holds more than 4096 rows, the next fetch starts from an empty cache rather than
// evicting single rows.
constexpr int kCacheLimit = 4096;
// Views of 512 ids or more are searched linearly for their first 4 look-ups; the fifth builds the
// hash of positions.
constexpr int kScansBeforeHash = 4;
// Numbers tried after a collision before the post gives up.
constexpr int kNumberAttempts = 20;

bool isText(const FieldDef &f)
{
    return f.type == FieldType::Alpha || f.type == FieldType::Memo;
}

// The program's form of a value typed or set for a field; nullopt when it is of the wrong
// kind. Texts are read as the operator types them (Typed), whoever set them.
std::optional<QVariant> convertValue(const FieldDef &f, const QVariant &v)
{
    // A null or invalid input is a blank value for every field type, never a refusal.
    if (!v.isValid() || v.isNull())
        return QVariant();
    const bool isString = v.metaType().id() == QMetaType::QString;
    const QString s = isString ? v.toString().trimmed() : QString();
    // Text fields and pictures keep blank-looking strings; for other types, a string that Typed
    // calls blank means no value.
    if (isString && !isText(f) && f.type != FieldType::Graphic && Typed::isBlank(s))
        return QVariant(); // an empty masked entry such as "  /  /    "
    switch (f.type) {
    case FieldType::Alpha:
    case FieldType::Memo: {
        // Alpha and Memo take the text untrimmed; only the empty string becomes blank.
        const QString t = v.toString();
        return t.isEmpty() ? QVariant() : QVariant(t);
    }
    case FieldType::AutoInc:
    case FieldType::Long: {
        double d = 0;
        if (isString) {
            const auto n = Typed::number(s);
            if (!n)
                return std::nullopt;
            d = *n.value;
        } else {
            bool ok = false;
            d = v.toDouble(&ok);
            if (!ok)
                return std::nullopt;
        }
        // Only whole numbers in the 32-bit range pass: 3.5 and 3000000000 are refused, while 42.0
        // becomes 42.
        if (d != std::trunc(d) || d < INT32_MIN || d > INT32_MAX)
            return std::nullopt;
        return qint64(d);
    }
    case FieldType::Number: {
        if (isString) {
            const auto n = Typed::number(s);
            if (!n)
                return std::nullopt;
            return *n.value;
        }
        bool ok = false;
        // A Money value converts without an ok flag; any other value that is not a finite number
        // is refused.
        const double d = v.metaType() == QMetaType::fromType<Money>() ? v.value<Money>().toDouble()
                                                                      : v.toDouble(&ok);
        if (v.metaType() != QMetaType::fromType<Money>() && (!ok || !std::isfinite(d)))
            return std::nullopt;
        return d;
    }
    case FieldType::Money: {
        if (v.metaType() == QMetaType::fromType<Money>())
            return v.value<Money>().toDouble();
        if (isString) {
            const auto m = Typed::money(s);
            if (!m)
                return std::nullopt;
            return m.value->toDouble();
        }
        bool ok = false;
        const double d = v.toDouble(&ok);
        // An amount whose value times Money::Scale exceeds Money::MaxUnits is refused; others are
        // rounded through Money, so the double kept is what Money would hold.
        if (!ok || !std::isfinite(d) || std::fabs(d) * Money::Scale > double(Money::MaxUnits))
            return std::nullopt;
        return Money::fromDouble(d).toDouble();
    }
    case FieldType::Date: {
        // A QDate passes only when valid; a QDateTime keeps its date part and drops the time.
        if (v.metaType().id() == QMetaType::QDate)
            return v.toDate().isValid() ? v : std::optional<QVariant>();
        if (v.metaType().id() == QMetaType::QDateTime)
            return QVariant(v.toDateTime().date());
        if (!isString)
            return std::nullopt;
        // A string is first read the way the operator types it, then in ISO form.
        if (const auto d = Typed::date(s))
            return *d.value;
        // The store's own form, from another table or a query.
        const QDate iso = QDate::fromString(s, Qt::ISODate);
        if (!iso.isValid())
            return std::nullopt;
        return iso;
    }
    case FieldType::Time: {
        if (v.metaType().id() == QMetaType::QTime)
            return v.toTime().isValid() ? v : std::optional<QVariant>();
        if (v.metaType().id() == QMetaType::QDateTime)
            return QVariant(v.toDateTime().time());
        if (!isString)
            return std::nullopt;
        const auto t = Typed::time(s);
        if (!t)
            return std::nullopt;
        return *t.value;
    }
    // Pictures are kept as raw bytes, whatever the variant held.
    case FieldType::Graphic:
        return v.toByteArray();
    }
    return v;
}

// "a" or "(a,b)": one side of a comparison in key order.
QString rowValue(const QStringList &items)
{
    // Example: one item gives a; three give (a,b,c), a row value the engine compares element by
    // element.
    return items.size() == 1 ? items.first() : '(' + items.join(',') + ')';
}

QString marksFor(const QVariantList &binds)
{
    // One ? mark per bound value, in the same row-value shape as the left side.
    return rowValue(QStringList(binds.size(), QStringLiteral("?")));
}

void bindAll(QSqlQuery &q, const QVariantList &binds)
{
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, binds[i]);
}

} // namespace

QVariant Table::Row::value(const QString &field) const
{
    // A negative row stands for the current row and goes through value(), so an edit in progress
    // is seen.
    if (m_row < 0)
        return m_t.value(field);
    const int i = m_t.requireField(field);
    return m_t.storedValue(m_row, i);
}

// An unknown table name fails here, so every other method can rely on m_def.
Table::Table(Database &db, const QString &tableName, QObject *parent)
    : DataSet(db, parent), m_def(Schema::instance().table(tableName))
{
    if (!m_def)
        throw StoreError(QStringLiteral("Tabela '%1' não existe.").arg(tableName));
}

Table::~Table() = default;

void Table::ensureOpen() const
{
    if (m_state == State::Inactive)
        throw StoreError(QStringLiteral("A tabela %1 não está aberta.").arg(m_def->fileName));
}

int Table::requireField(const QString &name) const
{
    // Names resolve through TableDef::fieldIndex, ignoring case; an absent name throws instead of
    // giving -1.
    const int i = m_def->fieldIndex(name);
    if (i < 0)
        throw StoreError(
            QStringLiteral("Campo '%1' não encontrado na tabela %2.").arg(name, m_def->fileName));
    return i;
}

void Table::open()
{
    if (isOpen())
        return;
    if (!m_db)
        throw StoreError(QStringLiteral("O banco de dados foi fechado."));
    // The state is Browse while reading and goes back to Inactive if reading throws, so no
    // half-open view remains.
    m_state = State::Browse;
    try {
        reload(std::nullopt, 0);
    } catch (...) {
        m_state = State::Inactive;
        throw;
    }
    // Bof is always set after opening; eof is set only when no row passed.
    setEofBof(m_ids.isEmpty(), true);
    Q_EMIT afterOpen();
    Q_EMIT stateChanged();
    Q_EMIT afterScroll();
}

void Table::close()
{
    if (!isOpen())
        return;
    // Closing drops every read id, cached row, kept sum and pending edit; the edit is discarded,
    // not posted.
    m_state = State::Inactive;
    m_keptSum = KeptSum();
    m_ids.clear();
    m_positions.clear();
    m_scans = 0;
    m_pos = -1;
    m_buffer.clear();
    m_modified = false;
    m_cache.clear();
    Q_EMIT afterClose();
    Q_EMIT stateChanged();
    Q_EMIT rowsReset();
}

SqlCondition Table::whereClause() const
{
    QStringList parts;
    QVariantList binds;
    const Engine &engine = m_db->engine();
    // A detail view shows only the rows whose detail field equals the master's current master
    // field.
    if (m_master) {
        QVariant link;
        // A master that is closed, inserting or empty gives no link, and 1=0 then empties the
        // detail view.
        if (m_master->isOpen() && m_master->state() != State::Insert && !m_master->isEmpty())
            link = m_master->value(m_masterField);
        const FieldDef *df = m_def->field(m_detailField);
        if (link.isNull()) {
            parts << QStringLiteral("1=0");
        } else {
            parts << Engine::quote(df->name) + QStringLiteral(" = ?");
            binds << engine.toStore(*df, link);
        }
    }
    // A range uses only as many fields as both the start key and the order have.
    if (m_rangeStart && !m_orderFields.isEmpty()) {
        const int n = int(std::min<qsizetype>(m_rangeStart->size(), m_orderFields.size()));
        QStringList cols;
        QVariantList los, his;
        for (int i = 0; i < n; ++i) {
            const FieldDef *f = m_def->field(m_orderFields[i]);
            cols << engine.sortExpressions(*f);
            los << engine.toStore(*f, convertValue(*f, m_rangeStart->at(i)).value_or(QVariant()));
            his << engine.toStore(*f, convertValue(*f, m_rangeEnd->value(i)).value_or(QVariant()));
        }
        // A blank bound rules out the row-value form, since a comparison with NULL is never true.
        const bool noBlanks =
            std::none_of(los.begin(), los.end(), [](const QVariant &v) { return v.isNull(); }) &&
            std::none_of(his.begin(), his.end(), [](const QVariant &v) { return v.isNull(); });
        // With two or more fields and no blanks, the whole key is compared at once on the sort
        // expressions, giving one lower and one upper bound.
        if (n > 1 && noBlanks) {
            // A composite range orders whole keys: ("A",1) .. ("C",9) holds ("B",20).
            QVariantList loKey, hiKey;
            for (int i = 0; i < n; ++i) {
                const FieldDef *f = m_def->field(m_orderFields[i]);
                loKey << engine.sortValues(*f, los[i]);
                hiKey << engine.sortValues(*f, his[i]);
            }
            const QString key = rowValue(cols);
            parts << key + QStringLiteral(" >= ") + marksFor(loKey)
                  << key + QStringLiteral(" <= ") + marksFor(hiKey);
            binds << loKey << hiKey;
        }
        // Otherwise (one field, or a blank in any bound) each field gets its own condition.
        for (int i = 0; i < n && !(n > 1 && noBlanks); ++i) {
            const FieldDef *f = m_def->field(m_orderFields[i]);
            const QString col = Engine::quote(f->name);
            const QVariant lo =
                engine.toStore(*f, convertValue(*f, m_rangeStart->at(i)).value_or(QVariant()));
            const QVariant hi =
                engine.toStore(*f, convertValue(*f, m_rangeEnd->value(i)).value_or(QVariant()));
            // Leading fields take the start value as an equality (or IS NULL) and ignore their end
            // value; only the last field is a true range.
            if (i < n - 1) {
                // Leading fields of a composite range are fixed values.
                if (lo.isNull())
                    parts << col + QStringLiteral(" IS NULL");
                else {
                    parts << col + QStringLiteral(" = ?");
                    binds << lo;
                }
                continue;
            }
            const QString key = rowValue(engine.sortExpressions(*f));
            // With both bounds blank, only blank values fall in the range.
            if (lo.isNull() && hi.isNull()) {
                parts << col + QStringLiteral(" IS NULL");
            } else {
                if (!lo.isNull()) {
                    const QVariantList v = engine.sortValues(*f, lo);
                    parts << key + QStringLiteral(" >= ") + marksFor(v);
                    binds << v;
                }
                // Blanks sort first, so they are at or below any upper bound; the IS NULL test
                // keeps them, while a lower bound drops them.
                if (!hi.isNull()) {
                    const QVariantList v = engine.sortValues(*f, hi);
                    parts << '(' + col + QStringLiteral(" IS NULL OR ") + key +
                                 QStringLiteral(" <= ") + marksFor(v) + ')';
                    binds << v;
                }
            }
        }
    }
    // The filter counts only while filtering is on; its binds follow the master's and the range's,
    // in the order of the ? marks.
    if (m_filtered && !m_filterSql.sql.isEmpty()) {
        parts << '(' + m_filterSql.sql + ')';
        binds << m_filterSql.binds;
    }
    // Parts are joined with AND; with no condition the string is empty, which callers test before
    // adding their own.
    return {parts.isEmpty() ? QString()
                            : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND ")),
            binds};
}

bool Table::orderReadsRows() const
{
    // Only a filtered, ordered view can need this. It gives true when the filter names a field the
    // chosen index does not hold, neither as a key nor as an included field.
    if (!m_filtered || m_filterSql.sql.isEmpty() || m_orderFields.isEmpty())
        return false;
    // An index chosen by name wins; otherwise the index with exactly these fields is used, and
    // with none only the order fields count as held.
    const IndexDef *ix = m_indexName.isEmpty()
                             ? m_def->indexForFields(m_orderFields.join(QLatin1Char(';')))
                             : m_def->index(m_indexName);
    QStringList held = m_orderFields;
    if (ix)
        held += ix->included;
    for (const QString &f : m_filterSql.fields)
        if (!held.contains(f, Qt::CaseInsensitive))
            return true;
    return false;
}

QString Table::orderClause(bool forAllRows) const
{
    const Engine &engine = m_db->engine();
    // Walking the index in order while the filter reads every row costs a look-up per row;
    // on a large table reading the rows in file order and sorting the few that pass is
    // far cheaper. A unary plus keeps the engine from ordering by the index.
    const QString prefix = forAllRows && orderReadsRows() ? engine.unindexedPrefix() : QString();
    QStringList parts;
    for (const QString &name : m_orderFields)
        for (const QString &col : engine.sortExpressions(*m_def->field(name)))
            parts << prefix + col + engine.nullsFirst();
    // The row id ends every order, so rows with equal keys have a fixed order, which compareKeys
    // repeats when placing a row.
    parts << engine.rowId();
    return QStringLiteral(" ORDER BY ") + parts.join(QStringLiteral(", "));
}

void Table::reload(std::optional<qint64> keep, int fallbackPos)
{
    const SqlCondition where = whereClause();
    // When a summed field is set, the same query also returns that field's amount in whole units
    // for each row.
    const FieldDef *summed = m_summedField.isEmpty() ? nullptr : m_def->field(m_summedField);
    QString columns = m_db->engine().rowId();
    if (summed)
        columns += ',' + unitsExpression(*summed);
    const QString sql =
        QStringLiteral("SELECT %1 FROM %2").arg(columns, Engine::quote(m_def->sqlName)) +
        where.sql + orderClause(true);
    QVector<qint64> ids;
    ids.reserve(std::max(64, int(m_ids.size())));
    KeptSum kept;
    // A unit value beyond Money::MaxUnits, or a running total that overflows 64 bits, marks the
    // kept sum as overflowing; sum() reports it later instead of this read failing.
    auto add = [&kept](qint64 units) {
        if (units > Money::MaxUnits || units < -Money::MaxUnits ||
            __builtin_add_overflow(kept.units, units, &kept.units))
            kept.overflow = true;
    };
    // selectIntegers hands over each result row as integers: the id, then the units when a field
    // is summed.
    m_db->selectIntegers(sql, where.binds, summed ? 2 : 1, [&](const qint64 *row) {
        ids.push_back(row[0]);
        if (summed && !kept.overflow)
            add(row[1]);
    });
    m_ids = std::move(ids);
    m_positions.clear();
    m_scans = 0;
    m_cache.clear();
    // The cache and the kept sum carry the table's current generation; any later write bumps it
    // and makes both stale.
    m_cacheGeneration = m_db->generation(m_def->sqlName);
    kept.valid = summed != nullptr;
    kept.generation = m_cacheGeneration;
    m_keptSum = kept;
    // The kept id is looked for among the new ids; if it is gone, the old position is clamped to
    // the new size. Example: standing at position 7 of a view that shrinks to 5 rows lands on
    // position 4.
    int pos = keep ? int(m_ids.indexOf(*keep)) : -1;
    if (pos < 0)
        pos = std::clamp(fallbackPos, 0, int(m_ids.size()) - 1);
    m_pos = m_ids.isEmpty() ? -1 : pos;
    Q_EMIT rowsReset();
}

QString Table::unitsExpression(const FieldDef &f) const
{
    // Ten-thousandths rounded half away from zero, as Money::fromDouble takes each value; a
    // value out of Money's range reads as one past it and is refused by sum().
    const QString col = Engine::quote(f.name);
    // Example with Money::Scale of 10000: 12.3456 gives 123456 units and NULL gives 0; a value out
    // of range gives MaxUnits + 1, which both the kept sum and sum() treat as overflow.
    return QStringLiteral("CASE WHEN %1 IS NULL THEN 0 WHEN ABS(%1) <= %2 THEN %3 ELSE %4 END")
        .arg(col)
        .arg(double(Money::MaxUnits) / Money::Scale, 0, 'f', 4)
        .arg(m_db->engine().roundedInteger(col + QStringLiteral(" * ") +
                                           QString::number(Money::Scale)))
        .arg(Money::MaxUnits + 1);
}

void Table::setSummedField(const QString &field)
{
    // The name is kept in its schema spelling so that sum() can compare it exactly; changing it
    // drops any kept sum.
    m_summedField = field.isEmpty() ? QString() : m_def->fields[requireField(field)].name;
    m_keptSum = KeptSum();
}

void Table::resync()
{
    // Unlike refresh, this neither settles a pending edit nor sets the eof flags; it rereads the
    // ids and stays on the same row while it still passes.
    if (!isOpen() || !m_db)
        return;
    reload(m_pos >= 0 && m_pos < m_ids.size() ? std::optional<qint64>(m_ids[m_pos]) : std::nullopt,
           m_pos);
}

void Table::refresh()
{
    ensureOpen();
    // A pending edit is posted or cancelled before reading again, so the reread includes it.
    checkBrowseMode();
    reload(m_pos >= 0 ? std::optional<qint64>(m_ids[m_pos]) : std::nullopt, m_pos);
    setEofBof(false, false);
    scrolled();
}

void Table::setIndexName(const QString &name)
{
    QStringList fields;
    QString indexName;
    if (!name.trimmed().isEmpty()) {
        const IndexDef *ix = m_def->index(name);
        if (!ix)
            throw StoreError(QStringLiteral("Índice '%1' não encontrado na tabela %2.")
                                 .arg(name, m_def->fileName));
        fields = ix->fields;
        indexName = ix->name;
    }
    if (isOpen())
        checkBrowseMode();
    // The order in force already: the rows stay as read (a view of 100,000 orders is not read
    // again because a window names its index before each new order).
    if (isOpen() && indexName == m_indexName && fields == m_orderFields)
        return;
    m_indexName = indexName;
    m_orderFields = fields;
    if (isOpen()) {
        // A new order keeps the current row by its id; if that row has left the view, the first
        // row is taken.
        reload(m_pos >= 0 ? std::optional<qint64>(m_ids[m_pos]) : std::nullopt, 0);
        scrolled();
    }
}

void Table::setIndexFieldNames(const QString &fieldNames)
{
    QStringList fields;
    for (const QString &n : fieldNames.split(';', Qt::SkipEmptyParts))
        fields << m_def->fields[requireField(n)].name;
    // An index with exactly these fields is remembered only for its included fields; the order
    // comes from the names given, even when there is no such index.
    const IndexDef *ix = m_def->indexForFields(fieldNames);
    if (isOpen())
        checkBrowseMode();
    m_indexName = ix ? ix->name : QString();
    m_orderFields = fields;
    if (isOpen()) {
        reload(m_pos >= 0 ? std::optional<qint64>(m_ids[m_pos]) : std::nullopt, 0);
        scrolled();
    }
}

int Table::recNo() const
{
    // During insert the new row has its own position: the current one, or past the last row after
    // append.
    return m_state == State::Insert ? m_insertPos : m_pos;
}

void Table::scrolled()
{
    Q_EMIT afterScroll();
}

void Table::next()
{
    step(+1);
}

void Table::prior()
{
    step(-1);
}

void Table::step(int direction)
{
    ensureOpen();
    const bool wasInsert = m_state == State::Insert;
    // The id is taken before checkBrowseMode because posting can move the row to another position.
    const qint64 id = (!wasInsert && m_pos >= 0 && m_pos < m_ids.size()) ? m_ids[m_pos] : -1;
    const int oldPos = m_pos;
    // Posting may move the row or drop it from the view; step from where it went.
    checkBrowseMode();
    int target;
    if (wasInsert || id < 0) {
        target = m_pos + direction;
    } else {
        // Example: stepping forward after a post moved the row from position 3 to 10 lands on 11.
        const int now = positionOf(id);
        if (now >= 0)
            target = now + direction;
        else // it left the view: the row that took its place is the next one
            target = direction > 0 ? oldPos : oldPos - 1;
    }
    const int n = int(m_ids.size());
    if (target >= 0 && target < n) {
        moveTo(target);
        setEofBof(false, false);
    } else if (direction > 0) {
        if (m_pos >= n)
            m_pos = n - 1;
        setEofBof(true, n == 0);
    } else {
        if (m_pos < 0 && n > 0)
            m_pos = 0;
        setEofBof(n == 0, true);
    }
}

bool Table::moveTo(int row)
{
    ensureOpen();
    checkBrowseMode();
    if (row < 0 || row >= m_ids.size())
        return false;
    // beforeScroll is called only for a real move, not when asked for the current row.
    if (row != m_pos && beforeScroll)
        beforeScroll(*this);
    m_pos = row;
    setEofBof(false, false);
    scrolled();
    return true;
}

Table::Bookmark Table::bookmark() const
{
    return m_pos >= 0 && m_pos < m_ids.size() ? m_ids[m_pos] : -1;
}

bool Table::gotoBookmark(Bookmark b)
{
    // An id that is not in the view gives -1, and the bookmark is refused without moving.
    const int pos = positionOf(b);
    return pos >= 0 && moveTo(pos);
}

int Table::positionOf(qint64 id) const
{
    // One look-up is one pass over the ids; hashing a large view costs many such passes, so
    // the hash is built only for a view looked up again and again (a search per keystroke
    // looks up once before its filter reads the rows anew).
    if (m_positions.isEmpty() && (m_ids.size() < 512 || ++m_scans <= kScansBeforeHash))
        return int(m_ids.indexOf(id));
    // Example: a view of 10,000 ids answers its first four look-ups by scanning; the fifth builds
    // this hash, and later ones read it.
    if (m_positions.isEmpty()) {
        m_positions.reserve(m_ids.size());
        for (int i = 0; i < m_ids.size(); ++i)
            m_positions.insert(m_ids[i], i);
    }
    return m_positions.value(id, -1);
}

// The extra condition is ANDed with the view's own, and the view's order decides which row comes
// first; the extra binds follow the view's binds.
std::optional<qint64> Table::firstMatch(const QString &extraSql, const QVariantList &binds) const
{
    const SqlCondition where = whereClause();
    QString sql = QStringLiteral("SELECT %1 FROM %2")
                      .arg(m_db->engine().rowId(), Engine::quote(m_def->sqlName));
    sql += where.sql.isEmpty() ? QStringLiteral(" WHERE ") : where.sql + QStringLiteral(" AND ");
    sql += '(' + extraSql + ')' + orderClause() + QStringLiteral(" LIMIT 1");
    Statement q(*m_db, sql);
    bindAll(q.query(), where.binds + binds);
    if (!q->exec())
        m_db->fail(q->lastError().text());
    if (q->next())
        return q->value(0).toLongLong();
    return std::nullopt;
}

bool Table::findKey(const QVariantList &key)
{
    ensureOpen();
    checkBrowseMode();
    // A key needs an order; without an index or field names there is nothing to match against.
    if (m_orderFields.isEmpty())
        throw StoreError(
            QStringLiteral("Nenhum índice selecionado na tabela %1.").arg(m_def->fileName));
    QStringList cond;
    QVariantList binds;
    // A key shorter than the order matches on its leading fields only; key values beyond the order
    // are ignored.
    const int n = int(std::min<qsizetype>(key.size(), m_orderFields.size()));
    for (int i = 0; i < n; ++i) {
        const FieldDef *f = m_def->field(m_orderFields[i]);
        const auto v = convertValue(*f, key[i]);
        // A value that does not convert to its field's type cannot match any row.
        if (!v)
            return false;
        if (v->isNull()) {
            cond << Engine::quote(f->name) + QStringLiteral(" IS NULL");
        } else {
            const QVariant stored = m_db->engine().toStore(*f, *v);
            cond << Engine::quote(f->name) + QStringLiteral(" = ?");
            binds << stored;
            if (f->sortKey) {
                // Equal text has equal keys; naming the key lets the index find it.
                cond << m_db->engine().foldedExpression(*f) + QStringLiteral(" = ?");
                binds << ptFold(stored.toString());
            }
        }
    }
    const auto id = firstMatch(cond.join(QStringLiteral(" AND ")), binds);
    if (!id)
        return false;
    // The id passed the view's own condition, so it is in the view and moveTo can stand on it.
    return moveTo(positionOf(*id));
}

void Table::findNearest(const QVariantList &key)
{
    ensureOpen();
    checkBrowseMode();
    if (m_orderFields.isEmpty())
        throw StoreError(
            QStringLiteral("Nenhum índice selecionado na tabela %1.").arg(m_def->fileName));
    if (m_ids.isEmpty())
        return;
    QStringList lhs;
    QVariantList binds;
    const int n = int(std::min<qsizetype>(key.size(), m_orderFields.size()));
    for (int i = 0; i < n; ++i) {
        const FieldDef *f = m_def->field(m_orderFields[i]);
        const QVariant v =
            m_db->engine().toStore(*f, convertValue(*f, key[i]).value_or(QVariant()));
        if (v.isNull())
            break; // blank sorts first: everything is at or after it
        // Each field adds its sort expressions and their values, so the row-value comparison
        // follows the view's order, folded keys included.
        lhs << m_db->engine().sortExpressions(*f);
        binds << m_db->engine().sortValues(*f, v);
    }
    if (lhs.isEmpty()) {
        first();
        return;
    }
    const QString cond = rowValue(lhs) + QStringLiteral(" >= ") + marksFor(binds);
    // When no row is at or after the key, the view goes to its last row.
    const auto id = firstMatch(cond, binds);
    if (id)
        moveTo(positionOf(*id));
    else
        last();
}

void Table::setRange(const QVariantList &start, const QVariantList &end)
{
    ensureOpen();
    checkBrowseMode();
    // The range applies to the order in force at each read; after setting it, the view stands on
    // its first row.
    m_rangeStart = start;
    m_rangeEnd = end;
    reload(std::nullopt, 0);
    setEofBof(m_ids.isEmpty(), true);
    scrolled();
}

void Table::cancelRange()
{
    if (!m_rangeStart)
        return;
    if (isOpen())
        checkBrowseMode();
    m_rangeStart.reset();
    m_rangeEnd.reset();
    if (isOpen()) {
        reload(m_pos >= 0 ? std::optional<qint64>(m_ids[m_pos]) : std::nullopt, 0);
        scrolled();
    }
}

void Table::setFilter(const QString &text)
{
    // Both forms of filter end in applyFilter, which keeps the text and its SQL condition.
    applyFilter(text, parseFilter(text, *m_def, m_db->engine()));
}

void Table::setFilter(const QList<FilterTerm> &terms)
{
    applyFilter(filterText(terms), filterCondition(terms, *m_def, m_db->engine()));
}

void Table::applyFilter(const QString &text, const SqlCondition &parsed)
{
    if (isOpen())
        checkBrowseMode();
    m_filterText = text;
    m_filterSql = parsed;
    // Setting a filter while filtering is off only stores it; the rows are read again when
    // filtering is switched on.
    if (isOpen() && m_filtered) {
        reload(std::nullopt, 0);
        setEofBof(m_ids.isEmpty(), true);
        scrolled();
    }
}

void Table::setFiltered(bool on)
{
    if (isOpen())
        checkBrowseMode();
    if (m_filtered == on)
        return;
    m_filtered = on;
    if (isOpen()) {
        reload(std::nullopt, 0);
        setEofBof(m_ids.isEmpty(), true);
        scrolled();
    }
}

Money Table::sum(const QString &field) const
{
    ensureOpen();
    const FieldDef &f = m_def->fields[requireField(field)];
    // Only Long, Number and Money fields can be summed; any other type throws.
    if (f.type != FieldType::Number && f.type != FieldType::Money && f.type != FieldType::Long)
        throw StoreError(QStringLiteral("O campo '%1' não é numérico.").arg(f.name));
    // Adding one unit to the largest amount goes out of Money's range, so Money's checked addition
    // raises the overflow here.
    auto overflow = [] { return Money::fromUnits(Money::MaxUnits) + Money::fromUnits(1); };
    // Worked out when the rows were read, unless something was written since.
    if (m_keptSum.valid && f.name == m_summedField &&
        m_keptSum.generation == m_db->generation(m_def->sqlName)) {
        // The kept sum is used only for the same field and only while no write has bumped the
        // table's generation.
        if (m_keptSum.overflow)
            overflow();
        // Adding to a zero Money runs the same range check as any sum.
        return Money() + Money::fromUnits(m_keptSum.units);
    }
    // Added as whole numbers: exact whatever the number of rows.
    const SqlCondition where = whereClause();
    QSqlQuery q(m_db->connection());
    q.setForwardOnly(true);
    // SUM adds whole units; MAX(ABS) of the raw column is read only to check the largest value
    // against Money's range.
    if (!q.prepare(
            QStringLiteral("SELECT SUM(%1), MAX(ABS(%2)) FROM %3")
                .arg(unitsExpression(f), Engine::quote(f.name), Engine::quote(m_def->sqlName)) +
            where.sql))
        m_db->fail(q.lastError().text());
    bindAll(q, where.binds);
    if (!q.exec() || !q.next()) {
        // An engine error whose text mentions overflow is raised as Money's overflow, not as a
        // plain store error.
        if (q.lastError().text().contains(QLatin1String("overflow"), Qt::CaseInsensitive))
            overflow();
        m_db->fail(q.lastError().text());
    }
    // A NULL maximum means no row or only blanks, so the sum is zero.
    if (q.value(1).isNull())
        return Money();
    Money::fromDouble(q.value(1).toDouble()); // a value beyond the range throws
    // The sum is checked like any addition of Money.
    return Money() + Money::fromUnits(q.value(0).toLongLong());
}

bool Table::locate(const QString &fields, const QVariantList &values, LocateOptions options)
{
    ensureOpen();
    checkBrowseMode();
    const QStringList names = fields.split(';', Qt::SkipEmptyParts);
    QStringList cond;
    QVariantList binds;
    // Fields and values pair by position; a missing value is blank and matches only blank fields.
    for (int i = 0; i < names.size(); ++i) {
        const FieldDef &f = m_def->fields[requireField(names[i])];
        const QString col = Engine::quote(f.name);
        const auto v = convertValue(f, values.value(i));
        if (!v)
            return false;
        if (v->isNull()) {
            cond << col + QStringLiteral(" IS NULL");
            continue;
        }
        if (isText(f)) {
            const QString s = v->toString();
            const QString key = m_db->engine().foldedExpression(f);
            if (options.partialKey) {
                // substr counts characters, QString counts UTF-16 units.
                const auto length = QStringView(s).toUcs4().size();
                // A partial key compares the first characters of the column, or of the folded key
                // when case is ignored. Example: "Jo" with caseInsensitive matches "JOÃO", since
                // both fold to "jo" in their first two characters.
                cond << QStringLiteral("substr(%1, 1, %2) = ?")
                            .arg(options.caseInsensitive ? key : col)
                            .arg(length);
                binds << (options.caseInsensitive ? ptFold(s) : s);
            } else if (options.caseInsensitive) {
                cond << key + QStringLiteral(" = ?");
                binds << ptFold(s);
            } else {
                cond << col + QStringLiteral(" = ?");
                binds << s;
                if (f.sortKey) {
                    // Equal text has equal keys; naming the key lets the index find it.
                    cond << key + QStringLiteral(" = ?");
                    binds << ptFold(s);
                }
            }
        } else {
            // Fields other than text compare their stored form exactly.
            cond << col + QStringLiteral(" = ?");
            binds << m_db->engine().toStore(f, *v);
        }
    }
    const auto id = firstMatch(cond.join(QStringLiteral(" AND ")), binds);
    if (!id)
        return false;
    return moveTo(positionOf(*id));
}

void Table::setMaster(Table *master, const QString &masterField, const QString &detailField)
{
    // Switching masters first disconnects from the old one and takes this view off its list of
    // details.
    if (m_master) {
        disconnect(m_master, nullptr, this, nullptr);
        m_master->m_details.removeAll(QPointer<Table>(this));
    }
    m_master = master;
    m_masterField = masterField;
    // The detail field must exist here; the master field is checked only when the master's value
    // is read.
    m_detailField = m_def->fields[requireField(detailField)].name;
    if (master) {
        master->m_details.append(QPointer<Table>(this));
        // Any move, post, insert, cancel, delete or close of the master makes this view read its
        // rows again.
        connect(master, &DataSet::afterScroll, this, &Table::masterMoved);
        connect(master, &Table::afterPost, this, &Table::masterMoved);
        connect(master, &Table::afterInsert, this, &Table::masterMoved);
        connect(master, &Table::afterCancel, this, &Table::masterMoved);
        connect(master, &Table::afterDelete, this, &Table::masterMoved);
        connect(master, &DataSet::afterClose, this, &Table::masterMoved);
    }
    if (isOpen())
        masterMoved();
}

void Table::masterMoved()
{
    if (!isOpen() || !m_db)
        return;
    // A pending edit here is settled before its rows change under it.
    checkBrowseMode();
    reload(std::nullopt, 0);
    setEofBof(m_ids.isEmpty(), true);
    scrolled();
}

QStringList Table::fieldNames() const
{
    QStringList names;
    for (const FieldDef &f : m_def->fields)
        names << f.name;
    // Calculated fields follow the stored ones, in the order they were added.
    for (const auto &c : m_calc)
        names << c.first;
    return names;
}

bool Table::hasField(const QString &name) const
{
    return m_def->fieldIndex(name) >= 0 || calcIndex(name) >= 0;
}

void Table::addCalculatedField(const QString &name, CalcFn fn)
{
    // A name already in use is not checked; calcIndex finds the first entry with that name.
    m_calc.append({name, std::move(fn)});
}

const QVector<QVariant> &Table::row(int pos) const
{
    static const QVector<QVariant> empty;
    if (pos < 0 || pos >= m_ids.size())
        return empty;
    const quint64 gen = m_db->generation(m_def->sqlName);
    // Any write to the table since the last read bumps its generation, and the whole cache is then
    // dropped.
    if (gen != m_cacheGeneration) {
        m_cache.clear();
        m_cacheGeneration = gen;
    }
    auto it = m_cache.constFind(m_ids[pos]);
    if (it == m_cache.constEnd()) {
        fetchAround(pos);
        it = m_cache.constFind(m_ids[pos]);
        if (it == m_cache.constEnd())
            return empty; // deleted meanwhile by another view
    }
    return *it;
}

void Table::fetchAround(int pos) const
{
    // The fetch window is read into the cache after the check, so a reset cache still gets the
    // wanted row.
    if (m_cache.size() > kCacheLimit)
        m_cache.clear();
    QStringList ids;
    const int from = std::max(0, pos - kFetchBefore);
    const int to = std::min(int(m_ids.size()), pos + kFetchAfter);
    for (int i = from; i < to; ++i)
        if (!m_cache.contains(m_ids[i]))
            ids << QString::number(m_ids[i]);
    if (ids.isEmpty())
        return;
    QStringList cols;
    for (const FieldDef &f : m_def->fields)
        cols << Engine::quote(f.name);
    const Engine &engine = m_db->engine();
    QSqlQuery q(m_db->connection());
    q.setForwardOnly(true);
    // The ids go into the IN list as plain numbers, at most 64 of them per call.
    if (!q.exec(
            QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 IN (%4)")
                .arg(engine.rowId(), cols.join(','), Engine::quote(m_def->sqlName), ids.join(','))))
        m_db->fail(q.lastError().text());
    const int n = int(m_def->fields.size());
    while (q.next()) {
        QVector<QVariant> values(n);
        for (int i = 0; i < n; ++i)
            values[i] = engine.fromStore(m_def->fields[i], q.value(i + 1));
        m_cache.insert(q.value(0).toLongLong(), std::move(values));
    }
}

QVariant Table::storedValue(int rowPos, int field) const
{
    // The row in edit reads from the buffer, so what the operator typed shows at once.
    if (m_state == State::Edit && rowPos == m_pos)
        return m_buffer.value(field);
    return row(rowPos).value(field);
}

int Table::calcIndex(const QString &name) const
{
    if (m_calc.isEmpty())
        return -1;
    // The exact spelling is tried first; then a stored field with that name beats a calculated one
    // that matches only after folding.
    for (int i = 0; i < m_calc.size(); ++i)
        if (m_calc[i].first == name)
            return i;
    if (m_def->fieldIndex(name) >= 0)
        return -1;
    const QString wanted = Schema::fold(name);
    for (int i = 0; i < m_calc.size(); ++i)
        if (Schema::fold(m_calc[i].first) == wanted)
            return i;
    return -1;
}

QVariant Table::value(const QString &field) const
{
    // Calculated fields are tried first; their function gets a Row standing for the current row.
    if (const int c = calcIndex(field); c >= 0)
        return m_calc[c].second(Row(*this, -1));
    const int i = requireField(field);
    // In insert or edit every value comes from the buffer, before anything is stored.
    if (isEditing())
        return m_buffer.value(i);
    if (m_pos < 0)
        return QVariant();
    return row(m_pos).value(i);
}

QVariant Table::valueAt(int rowPos, const QString &field) const
{
    if (m_state == State::Insert && rowPos == m_insertPos)
        return value(field);
    // At the current row the calculation reads through value(), which sees the buffer.
    if (const int c = calcIndex(field); c >= 0)
        return m_calc[c].second(Row(*this, rowPos == m_pos ? -1 : rowPos));
    return storedValue(rowPos, requireField(field));
}

void Table::setValue(const QString &field, const QVariant &v)
{
    const int i = requireField(field);
    if (!isEditing())
        throw StoreError(
            QStringLiteral("A tabela %1 não está em modo de edição.").arg(m_def->fileName));
    const FieldDef &f = m_def->fields[i];
    if (f.type == FieldType::AutoInc)
        throw StoreError(QStringLiteral("O campo '%1' não pode ser alterado.").arg(f.name));
    // A value of the wrong kind is kept as typed and refused at post.
    m_buffer[i] = convertValue(f, v).value_or(v);
    m_modified = true;
    Q_EMIT fieldChanged(f.name);
}

QVariant Table::oldValue(const QString &field) const
{
    const int i = requireField(field);
    // Outside edit, browse gives the stored value and insert gives blank; in edit it is the value
    // read when edit began.
    if (m_state != State::Edit)
        return m_state == State::Browse && m_pos >= 0 ? storedValue(m_pos, i) : QVariant();
    return m_original.value(i);
}

void Table::setState(State s)
{
    // Only a real change of state emits stateChanged.
    if (m_state == s)
        return;
    m_state = s;
    Q_EMIT stateChanged();
}

void Table::insert()
{
    ensureOpen();
    checkBrowseMode();
    QVariant link;
    if (m_master) {
        // An item needs its order: a master still being typed is posted first.
        if (m_master->isEditing())
            m_master->post();
        if (!m_master->isOpen() || m_master->isEmpty())
            throw StoreError(
                QStringLiteral("Não há registro em %1 para ligar o novo registro de %2.")
                    .arg(m_master->tableName(), m_def->fileName));
        // The link is read after the master's post, so a value set during that post is the one
        // used.
        link = m_master->value(m_masterField);
    }
    if (beforeInsert)
        beforeInsert(*this);
    // The insert row sits at the current position, or at 0 in an empty view.
    m_insertPos = std::max(m_pos, 0);
    m_buffer = QVector<QVariant>(m_def->fields.size());
    if (m_master)
        m_buffer[m_def->fieldIndex(m_detailField)] = link;
    m_numberGiven = QVariant();
    setState(State::Insert);
    // If onNewRecord throws, the insert is undone and the view is back in browse.
    try {
        if (onNewRecord)
            onNewRecord(*this);
    } catch (...) {
        m_buffer.clear();
        m_insertPos = -1;
        setState(State::Browse);
        throw;
    }
    // Values set by onNewRecord do not count as changes, so checkBrowseMode cancels a row the
    // operator never touched.
    m_modified = false;
    Q_EMIT rowsReset();
    Q_EMIT afterInsert();
}

void Table::append()
{
    insert();
    // append is an insert whose row sits after the last row.
    m_insertPos = int(m_ids.size());
    Q_EMIT rowsReset();
}

QVector<QVariant> Table::readRow(qint64 id) const
{
    QStringList cols;
    for (const FieldDef &f : m_def->fields)
        cols << Engine::quote(f.name);
    const Engine &engine = m_db->engine();
    Statement q(*m_db, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                           .arg(cols.join(','), Engine::quote(m_def->sqlName), engine.rowId()));
    q->bindValue(0, id);
    if (!q->exec())
        m_db->fail(q->lastError().text());
    // A row that no longer exists gives an empty vector.
    if (!q->next())
        return {};
    QVector<QVariant> values(m_def->fields.size());
    for (int i = 0; i < values.size(); ++i)
        values[i] = engine.fromStore(m_def->fields[i], q->value(i));
    return values;
}

void Table::edit()
{
    ensureOpen();
    if (isEditing())
        return;
    // Editing an empty view starts an insert instead.
    if (m_ids.isEmpty()) {
        insert();
        return;
    }
    if (beforeEdit)
        beforeEdit(*this);
    // Edit what is stored now, not what this view read earlier: another view or
    // terminal may have changed the row since.
    m_buffer = readRow(m_ids[m_pos]);
    if (m_buffer.isEmpty())
        throw StoreError(QStringLiteral("O registro foi excluído por outro usuário."));
    // The fresh values also replace the cached row, so the view and the buffer agree.
    m_cache.insert(m_ids[m_pos], m_buffer);
    m_original = m_buffer;
    m_modified = false;
    setState(State::Edit);
    Q_EMIT afterEdit();
}

void Table::validate()
{
    for (int i = 0; i < m_def->fields.size(); ++i) {
        const FieldDef &f = m_def->fields[i];
        QVariant &v = m_buffer[i];
        // AutoInc and blank values are not checked; the store fills the counter and blanks stay
        // blank.
        if (f.type == FieldType::AutoInc || v.isNull())
            continue;
        const auto converted = convertValue(f, v);
        // A value still of the wrong kind is refused with Typed's reason when it has one,
        // otherwise with a general message naming the field and the text.
        if (!converted) {
            QString why = Typed::refusal(f, v.toString());
            if (why.isEmpty())
                why = QStringLiteral("Valor inválido para o campo '%1': \"%2\".")
                          .arg(f.name, v.toString());
            m_db->fail(why);
        }
        v = *converted;
        // Alpha width counts UTF-16 units of the converted text. Example: a field of size 30
        // refuses a text of 31 characters.
        if (f.type == FieldType::Alpha && v.toString().size() > f.size)
            throw StoreError(QStringLiteral("O campo '%1' aceita no máximo %2 caracteres "
                                            "(foram informados %3).")
                                 .arg(f.name)
                                 .arg(f.size)
                                 .arg(v.toString().size()));
    }
}

void Table::post()
{
    ensureOpen();
    if (!isEditing())
        return;
    if (beforePost)
        beforePost(*this);
    const bool inserting = m_state == State::Insert;
    // A detail row still without its link takes it now from the master, if the master stands on a
    // stored row; without a link the post is refused.
    if (inserting && m_master) {
        const int li = m_def->fieldIndex(m_detailField);
        if (m_buffer[li].isNull() && m_master->isOpen() && !m_master->isEmpty() &&
            !m_master->isEditing())
            m_buffer[li] = m_master->value(m_masterField);
        if (m_buffer[li].isNull())
            throw StoreError(
                QStringLiteral("Não há registro em %1 para ligar o novo registro de %2.")
                    .arg(m_master->tableName(), m_def->fileName));
    }
    // Conversion and checks run before any SQL, so a refused post leaves the store unchanged and
    // the buffer still in edit.
    validate();
    for (const Check &check : m_checks)
        check(*this);
    const Engine &engine = m_db->engine();
    QStringList cols, marks;
    QVariantList binds;
    const bool numbering = inserting && takesNumber();
    int numberBind = -1;
    for (int i = 0; i < m_def->fields.size(); ++i) {
        const FieldDef &f = m_def->fields[i];
        if (f.type == FieldType::AutoInc)
            continue;
        // An edit writes only what changed, so it never undoes another view's change.
        if (!inserting && m_buffer[i] == m_original.value(i) &&
            m_buffer[i].isNull() == m_original.value(i).isNull())
            continue;
        // numberBind records where the numbered field's value sits among the binds, so each
        // attempt can replace it.
        if (numbering && i == m_numberedField)
            numberBind = int(binds.size());
        cols << Engine::quote(f.name);
        marks << QStringLiteral("?");
        binds << engine.toStore(f, m_buffer[i]);
    }
    const qint64 editedId = inserting ? -1 : m_ids[m_pos];
    // An edit that changed nothing skips the SQL and just returns to browse.
    if (inserting || !cols.isEmpty()) {
        QString sql;
        if (inserting) {
            sql = cols.isEmpty()
                      ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES")
                            .arg(Engine::quote(m_def->sqlName))
                      : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(Engine::quote(m_def->sqlName), cols.join(','), marks.join(','));
            // Engines that give back the new id from the INSERT get their clause here; the others
            // rely on lastInsertId.
            sql += engine.returningRowId();
        } else {
            QStringList sets;
            for (const QString &c : cols)
                sets << c + QStringLiteral(" = ?");
            sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                      .arg(Engine::quote(m_def->sqlName), sets.join(','), engine.rowId());
            binds << editedId;
        }
        Transaction tx(*m_db);
        Statement q(*m_db, sql);
        bool stored = false;
        if (numbering) {
            // The number is taken where the row is stored, under the numbering lock: two
            // terminals never store the same one. Should a writer that ignores the lock have
            // stored it meanwhile, the next one is taken instead.
            const FieldDef &f = m_def->fields[m_numberedField];
            m_db->lockNumbering(*m_def, f.name);
            // The first try uses the code nextCode gives; each duplicate-key failure tries the
            // next number, up to 20 more.
            qint64 number = m_db->nextCode(m_def->sqlName, f.name);
            for (int attempt = 0;; ++attempt, ++number) {
                binds[numberBind] = engine.toStore(f, double(number));
                bindAll(q.query(), binds);
                // Each try runs inside a savepoint, so a failed insert is undone without ending
                // the transaction.
                QSqlQuery savepoint(m_db->connection());
                if (!savepoint.exec(QStringLiteral("SAVEPOINT numero")))
                    m_db->fail(m_db->describeWriteError(savepoint.lastError()));
                if (q->exec()) {
                    savepoint.exec(QStringLiteral("RELEASE SAVEPOINT numero"));
                    m_buffer[m_numberedField] = double(number);
                    m_numberGiven = double(number);
                    stored = true;
                    break;
                }
                const QSqlError err = q->lastError();
                savepoint.exec(QStringLiteral("ROLLBACK TO SAVEPOINT numero"));
                savepoint.exec(QStringLiteral("RELEASE SAVEPOINT numero"));
                // Any other error, or too many duplicates, leaves the loop with stored still
                // false.
                if (!Database::isDuplicateKey(err) || attempt >= kNumberAttempts)
                    break;
            }
        } else {
            bindAll(q.query(), binds);
            stored = q->exec();
        }
        if (!stored) {
            // A lost connection raises its own error before any message about the row.
            m_db->throwIfLost();
            const QString err = q->lastError().text();
            if (Database::isDuplicateKey(q->lastError()) && !m_duplicateKeyMessage.isEmpty())
                throw StoreError(m_duplicateKeyMessage);
            if (Database::isDuplicateKey(q->lastError()))
                throw StoreError(QStringLiteral("Violação de chave: já existe um registro com essa "
                                                "chave na tabela %1 (%2).")
                                     .arg(m_def->fileName, err));
            // When describeWriteError gives a reading of its own, that reading is the message
            // passed to fail.
            const QString why = m_db->describeWriteError(q->lastError());
            if (why != err)
                m_db->fail(why);
            throw StoreError(
                QStringLiteral("Erro ao gravar na tabela %1: %2").arg(m_def->fileName, err));
        }
        // An update that matched no row means the row was deleted after edit read it.
        if (!inserting && q->numRowsAffected() == 0)
            throw StoreError(QStringLiteral("O registro foi excluído por outro usuário."));
        qint64 newId = editedId;
        // Without a returning clause the id comes from lastInsertId; with one it is the first
        // result row, and -1 if there is none.
        if (inserting)
            newId = engine.returningRowId().isEmpty() ? q->lastInsertId().toLongLong()
                    : q->next()                        ? q->value(0).toLongLong()
                                                      : -1;
        // The statement's result is released before the transaction commits.
        q->finish();
        tx.commit();
        // Only this row changed: the rest of what this view read stays good.
        const bool cacheWasCurrent = m_cacheGeneration == m_db->generation(m_def->sqlName);
        m_db->touch(m_def->sqlName);
        m_cache.remove(newId);
        // A cache that was current before this write is stamped with the new generation, so only
        // the posted row is read again; a cache that was already stale stays stale.
        if (cacheWasCurrent)
            m_cacheGeneration = m_db->generation(m_def->sqlName);
        // The store gave the new row its number (the row identity): a view ordered by it puts
        // the row by that number, not as a blank.
        if (inserting && m_def->hasAutoInc()) {
            const int i = m_def->fieldIndex(m_def->autoIncField());
            // Only a blank counter is filled from the new id.
            if (m_buffer.value(i).isNull())
                m_buffer[i] = engine.fromStore(m_def->fields[i], newId);
        }
        place(newId, inserting);
        m_cache.remove(newId);
    }
    // The view is back in browse, standing on the posted row where place put it.
    m_buffer.clear();
    m_original.clear();
    m_modified = false;
    m_insertPos = -1;
    m_state = State::Browse;
    setEofBof(false, false);
    Q_EMIT rowsReset();
    Q_EMIT stateChanged();
    Q_EMIT afterPost();
    scrolled();
}

bool Table::hasCondition() const
{
    return m_master || m_rangeStart || (m_filtered && !m_filterSql.sql.isEmpty());
}

bool Table::rowMatches(qint64 id) const
{
    // With no master, range or filter every row belongs to the view, and no query is needed.
    if (!hasCondition())
        return true;
    const SqlCondition where = whereClause();
    // The view's own condition is run on this one row.
    Statement q(*m_db, QStringLiteral("SELECT 1 FROM %1").arg(Engine::quote(m_def->sqlName)) +
                           where.sql + QStringLiteral(" AND %1 = ?").arg(m_db->engine().rowId()));
    bindAll(q.query(), where.binds + QVariantList{id});
    if (!q->exec())
        m_db->fail(q->lastError().text());
    return q->next();
}

void Table::place(qint64 id, bool inserted)
{
    // Any post changes the rows, so the kept sum no longer holds.
    m_keptSum.valid = false;
    // Puts the posted row where the view's order wants it, without reading every row id
    // again: one look-up for the view's condition, a binary search for the place.
    if (!inserted && m_pos >= 0 && m_pos < m_ids.size() && m_ids[m_pos] == id) {
        bool orderChanged = false;
        for (const QString &f : m_orderFields) {
            const int i = m_def->fieldIndex(f);
            orderChanged = orderChanged || m_buffer.value(i) != m_original.value(i);
        }
        // An edited row that no longer passes the view's condition leaves the view; the position
        // stays, now on the row that followed, or on the last row.
        if (!rowMatches(id)) {
            m_ids.remove(m_pos);
            m_positions.clear();
            m_scans = 0;
            if (m_pos >= m_ids.size())
                m_pos = int(m_ids.size()) - 1;
            return;
        }
        // When no key field changed, the row keeps its place.
        if (!orderChanged)
            return;
        m_ids.remove(m_pos);
    } else if (!rowMatches(id)) {
        m_positions.clear();
        m_scans = 0;
        return; // stays where it was; the view does not hold it
    }
    m_positions.clear();
    m_scans = 0;
    // A binary search finds the first row whose key is greater than the posted row's, with ties
    // broken by id. Example: with keys A, C and E, a new row B goes to position 1.
    int lo = 0, hi = int(m_ids.size());
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        // Each probe reads the other row from the cache when it is current, otherwise from the
        // store.
        if (compareKeys(m_buffer, id, keyRow(m_ids[mid]), m_ids[mid]) < 0)
            hi = mid;
        else
            lo = mid + 1;
    }
    m_ids.insert(lo, id);
    m_pos = lo;
}

QVector<QVariant> Table::keyRow(qint64 id) const
{
    const auto it = m_cache.constFind(id);
    if (it != m_cache.constEnd() && m_cacheGeneration == m_db->generation(m_def->sqlName))
        return *it;
    return readRow(id);
}

int Table::compareKeys(const QVector<QVariant> &a, qint64 aId, const QVector<QVariant> &b,
                       qint64 bId) const
{
    for (const QString &name : m_orderFields) {
        const int i = m_def->fieldIndex(name);
        const int c = compareValues(m_def->fields[i], a.value(i), b.value(i));
        if (c != 0)
            return c;
    }
    // Equal keys are ordered by row id, the same tie-break as the SQL order.
    return aId < bId ? -1 : (aId > bId ? 1 : 0);
}

int Table::compareValues(const FieldDef &f, const QVariant &a, const QVariant &b)
{
    // Blanks sort before any value, as nullsFirst puts them in the SQL order.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    switch (f.type) {
    case FieldType::Alpha:
    case FieldType::Memo:
        return ptCompare(a.toString(), b.toString());
    case FieldType::Date: {
        const QDate x = a.toDate(), y = b.toDate();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    case FieldType::Time: {
        const QTime x = a.toTime(), y = b.toTime();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    case FieldType::Graphic:
        return a.toByteArray().compare(b.toByteArray());
    default: {
        // Long, Number, Money and AutoInc values compare as doubles.
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    }
}

void Table::cancel()
{
    if (!isEditing())
        return;
    if (beforeCancel)
        beforeCancel(*this);
    const bool wasInsert = m_state == State::Insert;
    m_buffer.clear();
    m_original.clear();
    m_modified = false;
    m_insertPos = -1;
    setState(State::Browse);
    // Only a cancelled insert changes the rows shown, since its row disappears.
    if (wasInsert)
        Q_EMIT rowsReset();
    Q_EMIT afterCancel();
    scrolled();
}

void Table::setNumberedField(const QString &field)
{
    // An empty name turns numbering off with -1.
    m_numberedField = field.isEmpty() ? -1 : requireField(field);
}

void Table::proposeNumber()
{
    if (m_numberedField < 0 || m_state != State::Insert)
        return;
    const QString &name = m_def->fields[m_numberedField].name;
    // The number shown is only a proposal: post takes the real one under the numbering lock,
    // unless the operator typed another.
    setValue(name, double(m_db->nextCode(m_def->sqlName, name)));
    m_numberGiven = m_buffer[m_numberedField];
}

bool Table::takesNumber() const
{
    if (m_numberedField < 0 || m_state != State::Insert)
        return false;
    // Example: if 57 was proposed and is still shown, post numbers the row afresh and may store 58
    // if 57 was taken; a 60 typed over it is stored as typed.
    const QVariant &v = m_buffer.value(m_numberedField);
    // A number typed in place of the one shown is kept.
    return v.isNull() || (!m_numberGiven.isNull() && v.toDouble() == m_numberGiven.toDouble());
}

void Table::requireFields(const QStringList &fields, const QString &message)
{
    for (const QString &f : fields)
        requireField(f); // a misspelt name fails here, not at the first post
    addCheck([fields, message](const Table &t) {
        for (const QString &f : fields) {
            const QVariant v = t.value(f);
            // A value made only of blanks counts as missing.
            if (v.isNull() || v.toString().trimmed().isEmpty())
                throw StoreError(message);
        }
    });
}

void Table::checkBrowseMode()
{
    // Details are settled first, so a detail row is stored while its master row still stands where
    // it was.
    for (const QPointer<Table> &d : std::as_const(m_details))
        if (d && d->isEditing())
            d->checkBrowseMode();
    if (!isEditing())
        return;
    // A buffer no one changed is dropped rather than written.
    if (m_modified)
        post();
    else
        cancel();
}

void Table::remove()
{
    ensureOpen();
    // Deleting an unposted insert only cancels it.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_ids.isEmpty())
        throw StoreError(
            QStringLiteral("Não há registro para excluir na tabela %1.").arg(m_def->fileName));
    if (beforeDelete)
        beforeDelete(*this);
    // A pending edit is discarded, not posted, before the row is deleted.
    if (m_state == State::Edit) {
        m_buffer.clear();
        m_modified = false;
        setState(State::Browse);
    }
    {
        Transaction tx(*m_db);
        Statement q(*m_db, QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                               .arg(Engine::quote(m_def->sqlName), m_db->engine().rowId()));
        q->bindValue(0, m_ids[m_pos]);
        if (!q->exec())
            m_db->fail(QStringLiteral("Erro ao excluir da tabela %1: %2")
                           .arg(m_def->fileName, m_db->describeWriteError(q->lastError())));
        q->finish();
        tx.commit();
    }
    m_db->touch(m_def->sqlName);
    m_keptSum.valid = false;
    // The position keeps its number and now stands on the row that followed; deleting the last row
    // moves it back by one.
    m_cache.remove(m_ids[m_pos]);
    m_ids.remove(m_pos);
    m_positions.clear();
    m_scans = 0;
    if (m_pos >= m_ids.size())
        m_pos = int(m_ids.size()) - 1;
    // An empty view sets both eof and bof.
    setEofBof(m_ids.isEmpty(), m_ids.isEmpty());
    Q_EMIT rowsReset();
    Q_EMIT afterDelete();
    scrolled();
}
