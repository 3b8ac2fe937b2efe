#pragma once

#include "FinanceFixture.h"

#include "Fields.h"
#include "MaskedEdit.h"
#include "PainelLembrete.h"
#include "Table.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>

// What the receivables and payables window tests share: rows of tbreceber / tbpagar made to
// measure, and the operator's clicks and keys on named controls.
namespace ContasTeste
{

namespace F = Fields::tbreceber;

inline const QDate kHoje(2026, 3, 16); // FinanceFixture's clock

inline QLineEdit *edit(QWidget &w, const char *name)
{
    return child<QLineEdit>(w, name);
}

// The window as the main window opens it (its tables open), to be shown and made active.
template <class W> struct JanelaDeContas {
    explicit JanelaDeContas(FinanceFixture &f) : w(f.ctx) { w.abrir(); }
    bool mostra() { return showActive(w); }
    W w;
};

struct Conta {
    int codigo;
    QString fantasia;
    QVariant vencimento; // QDate or null
    QVariant pagamento;  // QDate or null
    double valor;
    QString nome = {};
    QString emitente = {};
};

inline qint64 conta(FinanceFixture &f, const QString &tabela, const Conta &c)
{
    QVariantMap v{{F::Codigo, c.codigo},
                  {F::DataVencimento, c.vencimento},
                  {F::DataPagamento, c.pagamento},
                  {F::Valordocumento, c.valor}};
    if (!c.fantasia.isEmpty())
        v.insert(F::Fantasia, c.fantasia);
    if (!c.nome.isEmpty())
        v.insert(F::Nome, c.nome);
    if (!c.emitente.isEmpty())
        v.insert(F::Emitente, c.emitente);
    return f.store.insert(tabela, v);
}

inline void clickLabel(QWidget &w, const char *name)
{
    QTest::mouseClick(child<QLabel>(w, name), Qt::LeftButton);
}

inline void typeDate(QWidget &w, const char *name, const QString &text)
{
    auto *e = child<MaskedEdit>(w, name);
    e->setFocus(Qt::TabFocusReason);
    e->setStoredText(QString());
    e->home(false);
    QTest::keyClicks(e, text);
}

inline void typeCombo(QWidget &w, const char *name, const QString &text)
{
    auto *c = child<QComboBox>(w, name);
    c->setFocus(Qt::TabFocusReason);
    c->lineEdit()->selectAll();
    QTest::keyClicks(c->lineEdit(), text);
}

inline QStringList column(QTableView *view, int col)
{
    QStringList out;
    for (int r = 0; r < view->model()->rowCount(); ++r)
        out << view->model()->index(r, col).data().toString();
    return out;
}

// The codes of the rows the view shows, in its order.
inline QList<int> codes(Table *t)
{
    QList<int> out;
    for (int i = 0; i < t->recordCount(); ++i)
        out << t->valueAt(i, F::Codigo).toInt();
    return out;
}

inline QList<int> sorted(QList<int> l)
{
    std::sort(l.begin(), l.end());
    return l;
}

inline QString text(QWidget &w, const char *label)
{
    return child<QLabel>(w, label)->text();
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every box that came was expected, and every answer queued was used.
inline bool semSobras(FinanceFixture &f)
{
    return f.dialogs.unexpected().isEmpty() && !f.dialogs.pendingAnswers();
}

// Every button of the window lies inside it, on a screen of 1366 by 768.
inline QStringList buttonsOutside(QWidget &w)
{
    QStringList fora;
    const QRect janela(QPoint(0, 0), w.size());
    for (QAbstractButton *b : w.findChildren<QAbstractButton *>()) {
        if (!b->isVisibleTo(&w) || b->objectName().isEmpty())
            continue;
        QWidget *pagina = b->parentWidget();
        bool naPaginaAtual = true;
        for (QWidget *p = pagina; p && p != &w; p = p->parentWidget())
            if (!p->isVisible())
                naPaginaAtual = false;
        if (!naPaginaAtual)
            continue;
        const QRect r(b->mapTo(&w, QPoint(0, 0)), b->size());
        if (!janela.contains(r))
            fora << b->objectName();
    }
    return fora;
}

} // namespace ContasTeste
