/*
 * Runs the item entry of the sales window. A typed or scanned product code is checked, then looked
 * up in the order's product table. With its price and the typed quantity it goes to
 * PedidoVenda::incluiItem, which stores the line and its totals together. vincula must run before
 * travaDesconto, which uses the binder it keeps; liga wires the grid, its pop-up menu and the
 * entry fields, and the window forwards keys to tecla and focus moves to foco. Handlers run under
 * the Guard helpers, and some end their action by throwing Abort.
 */
#include "PainelItens.h"
#include "ui_PainelItens.h"

#include "Binders.h"
#include "Dialogs.h"
#include "Fields.h"
#include "Formats.h"
#include "Guard.h"
#include "KeyNavigation.h"
#include "PedidoVenda.h"
#include "Table.h"
#include "TableModel.h"
#include "Typed.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>

namespace
{

// The default mask for dinheiro, used for the line total, discount and total.
const QString kMascaraTotal = QStringLiteral("#####0.00");

QString dinheiro(const Money &m, const QString &mascara = kMascaraTotal)
{
    return Formats::formatMoney(m, mascara);
}

} // namespace

PainelItens::PainelItens(QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::PainelItens>())
{
    m_ui->setupUi(this);
}

PainelItens::~PainelItens() = default;

QList<GridColumn> PainelItens::colunas()
{
    const QString preco = QStringLiteral("###,###,##0.00");
    // Built fresh on each call; both this grid and the price-edit grid use it, so a change here
    // reaches both.
    return {{QStringLiteral("Codigo"), QStringLiteral("Codigo"), QStringLiteral("000000")},
            {QStringLiteral("Conteúdo"), QStringLiteral("Descrição")},
            {QStringLiteral("QTD"), QStringLiteral("Qtd"), QStringLiteral("00")},
            {QStringLiteral("Punitario"), QStringLiteral("Preço Unitário."), preco},
            {QStringLiteral("subtotal"), QStringLiteral("SubTotal"), preco, {}, 0, true}};
}

void PainelItens::vincula(FormBinder &binder)
{
    m_binder = &binder;
    // The subtotal shows the field Pago, and the discount is the field Valor2, the only one of the
    // three left editable.
    binder.bind(m_ui->DBEditSubTotal, Fields::tbControle::Pago, BindOptions().asReadOnly());
    binder.bind(m_ui->DbDesconto, Fields::tbControle::Valor2,
                BindOptions().withDisplayMask(kMascaraTotal));
    binder.bind(m_ui->DBEditTotal, QStringLiteral("Valor"),
                BindOptions().asReadOnly().withDisplayMask(kMascaraTotal));
}

void PainelItens::liga(PedidoVenda &pedido, Dialogs &dialogs, std::function<void()> exigePedido,
                       std::function<void()> verificaStatus)
{
    m_pedido = &pedido;
    m_dialogs = &dialogs;
    m_exigePedido = std::move(exigePedido);
    m_verificaStatus = std::move(verificaStatus);

    // Unlike the price-edit grid, this model is not made editable here.
    auto *modelo = new TableModel(&pedido.itens(), colunas(), this);
    modelo->setErrorHandler([this](const QString &m) { m_dialogs->error(m, window()); });
    modelo->attachView(m_ui->DBGrid1);
    m_ui->DBGrid1->horizontalHeader()->setSectionsMovable(true);
    m_ui->DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);

    // The grid's pop-up menu, as actions so that they also answer to their names.
    auto acao = [this](const char *name, const QString &text) {
        auto *a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    QAction *localizaVenda =
        acao("LocalizarVendaCliente", QStringLiteral("Locali&zar Venda Cliente"));
    connect(localizaVenda, &QAction::triggered, m_ui->GroupItem, &QWidget::show);
    QAction *deletaItem =
        acao("DeletarItemSelecionado", QStringLiteral("Deletar Item Selecionado!"));
    onGuarded(deletaItem, &QAction::triggered, this, dialogs,
              [this] { m_pedido->itens().remove(); });
    QAction *alteraPreco = acao("AlterarPrecoUnit", QStringLiteral("Alterar preço Unit. !"));
    connect(alteraPreco, &QAction::triggered, this, &PainelItens::alteraPreco);
    auto *menu = new QMenu(this);
    menu->addActions({localizaVenda, deletaItem, alteraPreco});
    connect(
        m_ui->DBGrid1, &QWidget::customContextMenuRequested, this,
        [this, menu](const QPoint &p) { menu->popup(m_ui->DBGrid1->viewport()->mapToGlobal(p)); });

    // Wraps a member handler in a guarded lambda, so every wired signal runs under the window's
    // dialogs.
    auto on = [this, &dialogs](auto *sender, auto signal, void (PainelItens::*handler)()) {
        onGuarded(sender, signal, this, dialogs, [this, handler] { (this->*handler)(); });
    };
    on(m_ui->EditCodigoBarra, &QLineEdit::returnPressed, &PainelItens::EditCodigoBarraEnter);
    // Each change to the code text recomputes the order's totals.
    on(m_ui->EditCodigoBarra, &QLineEdit::textChanged, &PainelItens::totalizarExecute);
    on(m_ui->Edit_Qtd, &QLineEdit::returnPressed, &PainelItens::Edit_QtdEnter);
    // Each change to the quantity text recomputes the line total.
    on(m_ui->Edit_Qtd, &QLineEdit::textChanged, &PainelItens::QtdPrecoTotalExecute);
    on(m_ui->DbDesconto, &QLineEdit::returnPressed, &PainelItens::DbDescontoEnter);
    on(m_ui->BtnRemoverProduto, &QPushButton::clicked, &PainelItens::BtnRemoverProdutoClick);
    connect(m_ui->BtnConsultaF2, &QPushButton::clicked, this, &PainelItens::consultaPreco);

    // Entering or leaving a column, a click on a cell or a column moved recompute the totals
    // while the operator works in the grid.
    auto naGrade = [this] {
        // Only while the grid has focus, so selection changes caused elsewhere do not recompute.
        if (m_ui->DBGrid1->hasFocus())
            totalizarExecute();
    };
    onGuarded(m_ui->DBGrid1->selectionModel(), &QItemSelectionModel::currentColumnChanged, this,
              dialogs, naGrade);
    onGuarded(m_ui->DBGrid1, &QAbstractItemView::clicked, this, dialogs, naGrade);
    // A moved column recomputes whether or not the grid has focus.
    on(m_ui->DBGrid1->horizontalHeader(), &QHeaderView::sectionMoved,
       &PainelItens::totalizarExecute);
}

void PainelItens::encadeiaTabulacao(QWidget *anterior)
{
    QWidget::setTabOrder(anterior, m_ui->EditCodigoBarra);
    QWidget::setTabOrder(m_ui->EditCodigoBarra, m_ui->Edit_Qtd);
    QWidget::setTabOrder(m_ui->Edit_Qtd, m_ui->DbDesconto);
    QWidget::setTabOrder(m_ui->DbDesconto, m_ui->DBGrid1);
}

void PainelItens::trata(const std::function<void()> &acao)
{
    guarded(*m_dialogs, window(), acao);
}

bool PainelItens::tecla(QObject *watched, QKeyEvent *event)
{
    // Keys of the grid are answered by DBGrid1KeyDown, which may take them.
    if (watched == m_ui->DBGrid1)
        return DBGrid1KeyDown(event);
    if (watched == m_ui->Edit_Qtd)
        trata([this] { QtdPrecoTotalExecute(); });
    return false;
}

bool PainelItens::foco(QObject *watched, QEvent *event)
{
    const bool entra = KeyNavigation::operatorEntered(event);
    const bool sai = KeyNavigation::operatorLeft(event);
    if (watched == m_ui->EditCodigoBarra) {
        if (entra)
            trata([this] { totalizarExecute(); });
        else if (event->type() == QEvent::FocusOut)
            trata([this] { QtdPrecoTotalExecute(); });
    } else if (watched == m_ui->Edit_Qtd) {
        if (entra)
            QMetaObject::invokeMethod(m_ui->Edit_Qtd, &QLineEdit::selectAll, Qt::QueuedConnection);
    } else if (watched == m_ui->DbDesconto) {
        if (entra)
            trata([this] {
                // If verificaStatus ends the action, the discount is not selected.
                m_verificaStatus();
                m_ui->DbDesconto->selectAll();
            });
        else if (sai)
            trata([this] { totalizarExecute(); });
    } else if (watched == m_ui->DBGrid1) {
        if (entra)
            trata([this] { DBGrid1Enter(); });
        else if (sai)
            trata([this] { totalizarExecute(); });
    } else {
        // Widgets other than the four entry controls are not the panel's.
        return false;
    }
    return true;
}

bool PainelItens::escVoltaAoCodigo(QObject *watched) const
{
    auto *w = qobject_cast<QWidget *>(watched);
    // Only widgets inside the panel qualify.
    if (!w || !isAncestorOf(w))
        return false;
    QTableView *grade = m_ui->DBGrid1;
    if (w == grade || grade->isAncestorOf(w))
        return grade->currentIndex().column() <= 0;
    return true;
}

void PainelItens::limpaItemPendente(QuantidadeDoItem quantidade)
{
    if (quantidade == QuantidadeVolta)
        m_ui->Edit_Qtd->setText(QStringLiteral("01"));
    m_ui->Edit_ValorUnitario->setText(QStringLiteral("0,00"));
    m_ui->RealEdit3->setText(QStringLiteral("0,00"));
    m_ui->EditDescricaoProdu->clear();
}

void PainelItens::focaCodigo(bool seleciona)
{
    m_ui->EditCodigoBarra->setFocus();
    if (seleciona)
        m_ui->EditCodigoBarra->selectAll();
}

void PainelItens::recebeCodigo(const QString &code)
{
    m_ui->EditCodigoBarra->setText(code);
    m_ui->EditCodigoBarra->setFocus();
}

void PainelItens::travaDesconto(bool trava)
{
    // Uses the binder kept by vincula, so vincula must have run first.
    m_binder->binderFor(m_ui->DbDesconto)->setReadOnly(trava);
}

void PainelItens::habilitaConsulta(bool on)
{
    m_ui->BtnConsultaF2->setEnabled(on);
}

QWidget *PainelItens::botaoRemover() const
{
    return m_ui->BtnRemoverProduto;
}

QTableView *PainelItens::grade() const
{
    return m_ui->DBGrid1;
}

Money PainelItens::valorUnitario() const
{
    // A unit price that does not parse counts as zero.
    return Formats::parseMoney(m_ui->Edit_ValorUnitario->text()).value_or(Money());
}

void PainelItens::totalizarExecute()
{
    m_pedido->totaliza(true);
}

void PainelItens::QtdPrecoTotalExecute()
{
    // Nothing is derived from a quantity that cannot be sold: the line total stays at zero
    // until the quantity reads (a scan landing here is refused on Enter or at the next item).
    const auto quantidade = Typed::quantity(m_ui->Edit_Qtd->text());
    // For example, a unit price of 2.50 and a quantity of 3 give 7.50, formatted with the total
    // mask.
    m_ui->RealEdit3->setText(quantidade ? dinheiro(valorUnitario().times(*quantidade.value))
                                        : QStringLiteral("0,00"));
}

bool PainelItens::quantidadeAceita()
{
    const auto quantidade = Typed::quantity(m_ui->Edit_Qtd->text());
    if (quantidade)
        return true;
    const QString motivo =
        quantidade.blank ? QStringLiteral("Digite a quantidade do produto.") : quantidade.error;
    m_dialogs->error(QStringLiteral("Valor inválido para o campo 'QTD': %1").arg(motivo), window());
    m_ui->Edit_Qtd->setFocus();
    m_ui->Edit_Qtd->selectAll();
    return false;
}

void PainelItens::Edit_QtdEnter()
{
    if (!quantidadeAceita())
        return;
    m_ui->EditCodigoBarra->setFocus();
    m_ui->EditCodigoBarra->selectAll();
    // The unit price is reset before the recompute, so the line total becomes 0,00 while the
    // quantity typed stays for the next scan.
    m_ui->Edit_ValorUnitario->setText(QStringLiteral("0,00"));
    m_ui->RealEdit3->setText(QStringLiteral("0,00"));
    QtdPrecoTotalExecute();
}

void PainelItens::EditCodigoBarraEnter()
{
    const QString codigo = m_ui->EditCodigoBarra->text().trimmed();
    // The checks run in order: empty code, finished order, no order, non-digit code, bad quantity,
    // and only then the product lookup.
    if (codigo.isEmpty()) {
        m_dialogs->message(
            QStringLiteral("Entre com codigo do Produto ou faça a leitura do mesmo usando "
                           "o leitor de barra!"),
            QString(), Dialogs::Kind::Plain, window());
        return;
    }
    if (m_pedido->finalizado()) {
        m_dialogs->message(
            QStringLiteral("Prezado Operador:\r\nVenda ja finalizada Não Possivel mais "
                           "Alteração!\r\n     Para Inserir Nova Venda Tecle (F9)!"),
            QString(), Dialogs::Kind::Plain, window());
        m_ui->EditCodigoBarra->clear();
        m_ui->EditCodigoBarra->setFocus();
        return;
    }
    m_exigePedido();
    // A product code is digits only: "1.500" or "7,5" is no code.
    bool numero = !codigo.isEmpty();
    for (QChar c : codigo)
        numero = numero && c.isDigit() && c.unicode() < 0x80;
    // The key is the numeric value, so leading zeros drop: "000123" looks up 123.
    const double valor = numero ? codigo.toDouble() : 0;
    if (!numero) {
        m_dialogs->error(QStringLiteral("Valor inválido para o campo '%1': \"%2\" não é um código "
                                        "de produto (só algarismos).")
                             .arg(QStringLiteral("Codigo"), codigo),
                         window());
        return;
    }
    // A quantity that cannot be sold stops the scan before anything is looked up or stored.
    if (!quantidadeAceita())
        return;
    Table &produtos = m_pedido->produtos();
    // On a miss the product table is refreshed once and searched again.
    bool achou = produtos.findKey({valor});
    if (!achou) {
        produtos.refresh(); // registered since the window opened
        achou = produtos.findKey({valor});
    }
    if (!achou) {
        m_dialogs->message(QStringLiteral("Codigo ") + codigo +
                               QStringLiteral(" não cadastrado digite novamente!"),
                           QString(), Dialogs::Kind::Plain, window());
        m_ui->EditCodigoBarra->clear();
        m_ui->EditCodigoBarra->setFocus();
        m_ui->EditCodigoBarra->selectAll();
        // The default clears the pending item and puts its quantity back to 01.
        limpaItemPendente();
        m_ui->EditDescricaoProdu->setText(QStringLiteral("Codigo Não Cadastrado"));
        return;
    }
    m_ui->EditDescricaoProdu->setText(produtos.value(QStringLiteral("Produto")).toString());
    m_ui->Edit_ValorUnitario->setText(
        dinheiro(produtos.money(QStringLiteral("VrVenda")), QStringLiteral("########0.00")));
    // The description and price are shown before the line is added, so incluiItem reads the
    // product's price from the field.
    AddZoziruExecute();
}

void PainelItens::AddZoziruExecute()
{
    // The line total is recomputed first, and incluiItem then takes the unit price and quantity as
    // the text the fields hold.
    QtdPrecoTotalExecute();
    m_exigePedido();
    // The line and the totals it changes are stored together.
    const auto inclusao =
        m_pedido->incluiItem(m_ui->Edit_ValorUnitario->text(), m_ui->Edit_Qtd->text());
    // The quantity goes back to 01 and the code is cleared, but the focus moves to the code only
    // when incluiItem reports a new line.
    m_ui->Edit_Qtd->setText(QStringLiteral("01"));
    m_ui->EditCodigoBarra->clear();
    if (inclusao.novaLinha) {
        m_ui->EditCodigoBarra->setFocus();
        m_ui->EditCodigoBarra->selectAll();
    }
    if (inclusao.descontoEmBranco)
        throw Abort();
}

void PainelItens::DbDescontoEnter()
{
    totalizarExecute();
    m_ui->EditCodigoBarra->setFocus();
}

void PainelItens::BtnRemoverProdutoClick()
{
    // The fields are reset before the possible Abort, whatever removeItem reports.
    const bool descontoEmBranco = m_pedido->removeItem();
    m_ui->Edit_ValorUnitario->setText(QStringLiteral("0,00"));
    m_ui->RealEdit3->setText(QStringLiteral("0,00"));
    m_ui->Edit_Qtd->setText(QStringLiteral("01"));
    if (descontoEmBranco)
        throw Abort();
}

void PainelItens::DBGrid1Enter()
{
    // A pending change to the order's control record is posted when the grid is entered; without
    // an order nothing is touched.
    if (m_pedido->temPedido() && m_pedido->controle().isEditing())
        m_pedido->controle().post();
}

bool PainelItens::DBGrid1KeyDown(QKeyEvent *event)
{
    QTableView *grade = m_ui->DBGrid1;
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Ctrl+Delete removes the current item, and the key is taken.
    if (key == Qt::Key_Delete && (event->modifiers() & Qt::ControlModifier)) {
        trata([this] { m_pedido->itens().remove(); });
        return true;
    }
    // Column 3 is the unit price in the model's order; moving header sections changes only the
    // visual order, so this index still names that column.
    if (grade->currentIndex().column() == 3 && (enter || key == Qt::Key_Up || key == Qt::Key_Down))
        trata([this] { totalizarExecute(); });
    if (!enter && key != Qt::Key_Escape)
        return false;
    const QModelIndex atual = grade->currentIndex();
    // Enter moves one column right and Esc one left, clamped to the grid; with 5 columns, Enter in
    // column 4 stays in 4 and Esc in column 0 stays in 0.
    const int coluna =
        std::clamp(atual.column() + (enter ? 1 : -1), 0, grade->model()->columnCount() - 1);
    // With no current index the row is -1 and becomes 0; nothing moves in an empty grid, but Enter
    // and Esc are still taken.
    const int linha = std::max(0, atual.row());
    if (linha < grade->model()->rowCount())
        grade->setCurrentIndex(grade->model()->index(linha, coluna));
    return true;
}
