#pragma once

#include "Report.h"

#include <QImage>
#include <QStringList>

#include <map>
#include <memory>

struct AppContext;
class Database;
class QWidget;
class Table;

// What the order's print layouts read: the window's current order row as the window shows
// it (typed and not yet saved included), the stored items of that order in the item view's
// order, the company data (first row of `empresa`) and, for the A4 documents, the logo
// (first row of `logo`). An empty `empresa` or `logo` prints empty boxes.
class FonteDoPedido
{
public:
    FonteDoPedido(Database &db, Table &controle);
    ~FonteDoPedido();
    FonteDoPedido(const FonteDoPedido &) = delete;
    FonteDoPedido &operator=(const FonteDoPedido &) = delete;

    Table &controle() const { return m_controle; }
    // The items the layouts walk: a view of their own, so that printing never moves (nor
    // posts) the window's item view. `subtotal` is the line total, as in the window.
    Table &itens() const { return *m_itens; }
    Table &TBEmpresa() const { return *m_empresa; }

    // The order number as the window shows it ("00012").
    QString numero() const;
    // The logo of the first `logo` row; null when there is none.
    static QImage logo(Table &tlogo);

private:
    Table &m_controle;
    std::unique_ptr<Table> m_empresa;
    std::unique_ptr<Table> m_itens;
};

// The narrow receipt of the sales window (F7): paper 69,6 mm wide, no margins.
class CupomNFiscal
{
public:
    CupomNFiscal(Database &db, Table &controle);
    ~CupomNFiscal();

    Report &QuickRep1() { return *m_quickRep1; }

private:
    void montarQuickRep1();

    FonteDoPedido m_fonte;
    std::unique_ptr<Report> m_quickRep1;
};

// The print form of the order's A4 documents: the order with the logo ("Pedido",
// QNotaPedido) and the quote ("Orçamento", QuickRep2). A new one for each print; it opens
// `empresa`, `logo` and `tb_mensagems` and closes them when it goes.
class TF_OS
{
public:
    TF_OS(Database &db, Table &controle);
    ~TF_OS();
    TF_OS(const TF_OS &) = delete;
    TF_OS &operator=(const TF_OS &) = delete;

    Report &QNotaPedido() { return *m_notaPedido; }
    Report &QuickRep2() { return *m_quickRep2; }

    // The run-time labels set before the preview, by the login of who is working.
    void preencherNotaPedido(const QString &login);
    void preencherOrcamento(const QString &login);

    // The names of a layout's run-time labels.
    QStringList slotNames(const Report &layout) const;

private:
    void montarNotaPedido();
    void montarQuickRep2();
    ReportElement &slot(Report &layout, ReportBand &band, const QString &name);

    FonteDoPedido m_fonte;
    std::unique_ptr<Table> m_tlogo;
    std::unique_ptr<Table> m_mensagens;
    std::map<const Report *, QStringList> m_slots;
    std::unique_ptr<Report> m_notaPedido, m_quickRep2;
};

// The sales window's previews of its current order. A store error goes to the standard error
// box and nothing is previewed.
namespace ImpressosPedido
{

void cupom(AppContext &ctx, Table &controle, QWidget *parent);      // F7
void notaPedido(AppContext &ctx, Table &controle, QWidget *parent); // "Pedido"
void orcamento(AppContext &ctx, Table &controle, QWidget *parent);  // "Orçamento"

} // namespace ImpressosPedido
