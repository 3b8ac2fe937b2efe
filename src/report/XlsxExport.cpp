/*
 * Writes a report's sheet data to one worksheet with libxlsxwriter: a bold heading row of column
 * titles, then each data row one sheet row lower. A column's display mask decides how its cells go
 * out: code masks keep values as text, other non-empty masks become an Excel number format, and
 * dates take a fixed day/month/year format. A failure to create or close the workbook fills the
 * optional error text and returns false.
 */
#include "XlsxExport.h"

#include "Mask.h"
#include "Money.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

#include <xlsxwriter.h>

namespace XlsxExport
{
namespace
{

// A zero-padded mask ("00000") marks a code: it keeps its digits as text.
bool isCodeMask(const QString &mask)
{
    // Example: "00000" is a code mask; "00.00" is not because it has a point, and "0" is not
    // because it is too short.
    return mask.size() >= 2 && !mask.contains('.') && mask.startsWith(QStringLiteral("00"));
}

// Builds the Excel format from the mask's first ';' section: each '0' or '#' after the point adds
// a decimal, any ',' turns on grouping, and "R$" adds a quoted prefix. Example: "R$ #,##0.00"
// gives a quoted "R$ " followed by #,##0.00, and "0.0#" gives 0.00.
QByteArray numberFormat(const QString &mask)
{
    QString m = mask.section(';', 0, 0);
    int decimals = 0;
    const int point = m.indexOf('.');
    if (point >= 0)
        for (int i = point + 1; i < m.size(); ++i)
            if (m[i] == '0' || m[i] == '#')
                ++decimals;
    QString fmt = m.contains(',') ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (decimals > 0)
        fmt += '.' + QString(decimals, '0');
    if (m.contains(QStringLiteral("R$")))
        fmt.prepend(QStringLiteral("\"R$ \""));
    return fmt.toUtf8();
}

QByteArray sheetName(const QString &title)
{
    QString name = title;
    // Drops the characters Excel forbids in sheet names and keeps at most 31 characters, with a
    // fixed fallback when nothing is left.
    name.remove(QRegularExpression(QStringLiteral("[\\[\\]:*?/\\\\]")));
    name = name.trimmed().left(31);
    if (name.isEmpty())
        name = QStringLiteral("Relatorio");
    return name.toUtf8();
}

} // namespace

bool write(const Document &doc, const QString &path, QString *error)
{
    const QByteArray file = path.toUtf8();
    lxw_workbook *wb = workbook_new(file.constData());
    if (!wb) {
        if (error)
            *error = QStringLiteral("Não foi possível gravar o arquivo %1.").arg(path);
        return false;
    }
    const QByteArray name = sheetName(doc.title);
    lxw_worksheet *ws = workbook_add_worksheet(wb, name.constData());
    if (!ws)
        ws = workbook_add_worksheet(wb, nullptr);
    lxw_format *bold = workbook_add_format(wb);
    format_set_bold(bold);
    lxw_format *dateFmt = workbook_add_format(wb);
    format_set_num_format(dateFmt, "dd/mm/yyyy");

    const SheetData &s = doc.sheet;
    QList<lxw_format *> colFmt;
    // Holds the UTF-8 format strings whose pointers are handed to the column formats.
    QList<QByteArray> keep;
    for (int c = 0; c < s.titles.size(); ++c) {
        const QByteArray t = s.titles[c].toUtf8();
        worksheet_write_string(ws, 0, lxw_col_t(c), t.constData(), bold);
        lxw_format *f = nullptr;
        if (!s.masks[c].isEmpty() && !isCodeMask(s.masks[c])) {
            keep << numberFormat(s.masks[c]);
            f = workbook_add_format(wb);
            format_set_num_format(f, keep.last().constData());
        }
        colFmt << f;
        // The width is the larger of 10 and the title's UTF-8 byte count plus 2, so an accented
        // title counts more bytes than characters.
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), std::max(10, int(t.size()) + 2),
                             nullptr);
    }
    for (int r = 0; r < s.values.size(); ++r) {
        const QVariantList &row = s.values[r];
        // Cells past the number of titles are dropped, and null or invalid values leave the cell
        // empty.
        for (int c = 0; c < row.size() && c < s.titles.size(); ++c) {
            const QVariant &v = row[c];
            const lxw_row_t xr = lxw_row_t(r + 1);
            const lxw_col_t xc = lxw_col_t(c);
            if (v.isNull() || !v.isValid())
                continue;
            const int type = v.metaType().id();
            // Code columns skip both number branches, so their numbers go out as masked text and
            // keep their leading zeros.
            const bool code = isCodeMask(s.masks[c]);
            if (v.metaType() == QMetaType::fromType<Money>() && !code) {
                worksheet_write_number(ws, xr, xc, v.value<Money>().toDouble(), colFmt[c]);
            } else if (!code && (type == QMetaType::Double || type == QMetaType::Int ||
                                 type == QMetaType::LongLong || type == QMetaType::Float ||
                                 type == QMetaType::UInt || type == QMetaType::ULongLong)) {
                worksheet_write_number(ws, xr, xc, v.toDouble(), colFmt[c]);
            } else if (type == QMetaType::QDate || type == QMetaType::QDateTime) {
                // A date becomes midnight of that day. Seconds are kept only as whole numbers, and
                // the fixed format shows just the date.
                const QDateTime dt =
                    type == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
                lxw_datetime x{dt.date().year(), dt.date().month(),  dt.date().day(),
                               dt.time().hour(), dt.time().minute(), double(dt.time().second())};
                worksheet_write_datetime(ws, xr, xc, &x, dateFmt);
            } else {
                const QByteArray t = ReportFormat::display(v, s.masks[c]).toUtf8();
                worksheet_write_string(ws, xr, xc, t.constData(), nullptr);
            }
        }
    }
    // The file is written on close, so a failure to write is reported here as well.
    const lxw_error rc = workbook_close(wb);
    if (rc != LXW_NO_ERROR) {
        if (error)
            *error = QStringLiteral("Não foi possível gravar o arquivo %1.").arg(path);
        return false;
    }
    return true;
}

} // namespace XlsxExport
