/*
 * Shows the order's items in an editable grid for price changes. While the panel is visible, grid
 * events recompute the order's totals with totaliza(true); leaving the grid and the close button
 * do the same. liga must run before abre or foco, because both use the order and dialogs it
 * stores.
 */
#include "PainelEdicaoPreco.h"
#include "ui_PainelEdicaoPreco.h"

#include "Dialogs.h"
#include "Guard.h"
#include "KeyNavigation.h"
#include "PainelItens.h"
#include "PedidoVenda.h"
#include "Table.h"
#include "TableModel.h"

#include <QHeaderView>

PainelEdicaoPreco::PainelEdicaoPreco(QWidget *parent)
    : QFrame(parent), m_ui(std::make_unique<Ui::PainelEdicaoPreco>())
{
    m_ui->setupUi(this);
}

PainelEdicaoPreco::~PainelEdicaoPreco() = default;

void PainelEdicaoPreco::liga(PedidoVenda &pedido, Dialogs &dialogs)
{
    m_pedido = &pedido;
    m_dialogs = &dialogs;
    QTableView *grade = m_ui->GridEdicaoPreco;
    // The model reads the same item table as the item entry's grid and uses the same columns;
    // model errors are shown through the window's dialogs.
    auto *modelo = new TableModel(&pedido.itens(), PainelItens::colunas(), this);
    modelo->setEditable(true);
    modelo->setErrorHandler([this](const QString &m) { m_dialogs->error(m, window()); });
    modelo->attachView(grade);
    grade->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grade->horizontalHeader()->setSectionsMovable(true);

    auto totaliza = [this] {
        // Signals that arrive while the panel is hidden recompute nothing.
        if (isVisible())
            m_pedido->totaliza(true);
    };
    onGuarded(grade->selectionModel(), &QItemSelectionModel::currentColumnChanged, this, dialogs,
              totaliza);
    onGuarded(grade, &QAbstractItemView::clicked, this, dialogs, totaliza);
    onGuarded(grade, &QAbstractItemView::doubleClicked, this, dialogs, totaliza);
    onGuarded(grade->horizontalHeader(), &QHeaderView::sectionMoved, this, dialogs, totaliza);
    onGuarded(m_ui->BtnFecharEdicao, &QPushButton::clicked, this, dialogs, [this] {
        // The panel is hidden first, and the totals are still recomputed after that, unlike the
        // visibility-checked handlers.
        hide();
        m_pedido->totaliza(true);
    });
}

void PainelEdicaoPreco::abre()
{
    show();
    m_ui->GridEdicaoPreco->setFocus();
}

bool PainelEdicaoPreco::foco(QObject *watched, QEvent *event)
{
    if (watched != m_ui->GridEdicaoPreco)
        return false;
    if (KeyNavigation::operatorLeft(event) && isVisible())
        guarded(*m_dialogs, window(), [this] { m_pedido->totaliza(true); });
    // Every event of the grid counts as the panel's own, even when nothing runs.
    return true;
}
