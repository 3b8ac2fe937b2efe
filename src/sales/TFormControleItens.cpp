// Item entry by code or barcode, the item grid, the supervisor's price edit and the totals.
#include "TFormControle.h"
#include "ui_TFormControle.h"

#include "AppContext.h"
#include "Binders.h"
#include "Database.h"
#include "Formats.h"
#include "StoreError.h"
#include "Table.h"
#include "Typed.h"
#include "VendaStore.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScopedValueRollback>

#include <cmath>

namespace
{

const QString kMascaraTotal = QStringLiteral("#####0.00");

QString dinheiro(const Money &m, const QString &mascara = kMascaraTotal)
{
    return Formats::formatMoney(m, mascara);
}

} // namespace

void TFormControle::ligaItens()
{
    // Whatever path stores an item (a scan, the price edit grid), its quantity stays within
    // what a line can mean: a barcode read into the quantity never becomes one.
    TabelaItem->addCheck([](const Table &t) {
        const QVariant qtd = t.value(QStringLiteral("QTD"));
        if (!qtd.isNull() && std::fabs(qtd.toDouble()) > Typed::MaxQuantity)
            throw StoreError(QStringLiteral("A quantidade \"%1\" passa do limite de 999.999.")
                                 .arg(Formats::general(qtd.toDouble())));
    });
    on(m_ui->EditCodigoBarra, &QLineEdit::returnPressed, &TFormControle::EditCodigoBarraEnter);
    on(m_ui->EditCodigoBarra, &QLineEdit::textChanged, &TFormControle::totalizarExecute);
    on(m_ui->Edit_Qtd, &QLineEdit::returnPressed, &TFormControle::Edit_QtdEnter);
    on(m_ui->Edit_Qtd, &QLineEdit::textChanged, &TFormControle::QtdPrecoTotalExecute);
    on(m_ui->DbDesconto, &QLineEdit::returnPressed, &TFormControle::DbDescontoEnter);
    on(m_ui->BtnRemoverProduto, &QPushButton::clicked, &TFormControle::BtnRemoverProdutoClick);
    on(m_ui->PanelSenhaPreco, &PainelSenhaSupervisor::confirmado, &TFormControle::BtnOkPrecoClick);
    on(m_ui->BtnFecharEdicao, &QPushButton::clicked, &TFormControle::BtnFecharEdicaoClick);

    // The item grid: entering or leaving a column, a click on a cell or a column moved
    // recompute the totals while the operator works in it.
    auto naGrade = [this] {
        if (m_ui->DBGrid1->hasFocus())
            guarded(dlg(), this, [this] { totalizarExecute(); });
    };
    connect(m_ui->DBGrid1->selectionModel(), &QItemSelectionModel::currentColumnChanged, this,
            naGrade);
    connect(m_ui->DBGrid1, &QAbstractItemView::clicked, this, naGrade);
    connect(m_ui->DBGrid1->horizontalHeader(), &QHeaderView::sectionMoved, this,
            [this] { guarded(dlg(), this, [this] { totalizarExecute(); }); });

    // The price edit grid: every edit event recomputes.
    auto naEdicao = [this] {
        if (m_ui->PanelEdicaoPreco->isVisible())
            guarded(dlg(), this, [this] { totalizarExecute(); });
    };
    connect(m_ui->GridEdicaoPreco->selectionModel(), &QItemSelectionModel::currentColumnChanged,
            this, naEdicao);
    connect(m_ui->GridEdicaoPreco, &QAbstractItemView::clicked, this, naEdicao);
    connect(m_ui->GridEdicaoPreco, &QAbstractItemView::doubleClicked, this, naEdicao);
    connect(m_ui->GridEdicaoPreco->horizontalHeader(), &QHeaderView::sectionMoved, this, naEdicao);
}

Money TFormControle::valorUnitario() const
{
    return Formats::parseMoney(m_ui->Edit_ValorUnitario->text()).value_or(Money());
}

void TFormControle::limpaItemPendente(QuantidadeDoItem quantidade)
{
    if (quantidade == QuantidadeVolta)
        m_ui->Edit_Qtd->setText(QStringLiteral("01"));
    m_ui->Edit_ValorUnitario->setText(QStringLiteral("0,00"));
    m_ui->RealEdit3->setText(QStringLiteral("0,00"));
    m_ui->EditDescricaoProdu->clear();
}

void TFormControle::totalizarExecute()
{
    totaliza(true);
}

void TFormControle::totaliza(bool paraNoDescontoVazio)
{
    // The views' own signals may ask again while the totals are being stored.
    if (m_totalizando || !temPedido())
        return;
    QScopedValueRollback<bool> emCurso(m_totalizando, true);

    // A new order is stored first, so that the empty item row below belongs to it.
    if (TabelaControle->state() == Table::State::Insert)
        TabelaControle->post();

    // Commits the pending item; an order without items gets one empty row, which the next
    // item added fills.
    if (TabelaItem->isEditing()) {
        TabelaItem->post();
    } else if (TabelaItem->isEmpty()) {
        TabelaItem->insert();
        TabelaItem->post();
    }

    const Money soma =
        VendaStore::somaItens(m_ctx.db, TabelaControle->value(QStringLiteral("Chave")));
    m_somaItens = soma;
    m_ui->EditValorTotal->setText(Formats::number(soma));

    const QVariant desconto = TabelaControle->value(QStringLiteral("Valor2"));
    if (desconto.isNull()) {
        if (!TabelaControle->isEditing())
            TabelaControle->edit();
        TabelaControle->setValue(QStringLiteral("Pago"), QVariant::fromValue(soma));
        TabelaControle->setValue(QStringLiteral("Valor2"), 0.0);
        TabelaControle->setValue(QStringLiteral("Valor"), QVariant::fromValue(soma));
        TabelaControle->post();
        if (paraNoDescontoVazio)
            throw Abort();
        return;
    }
    const Money total = soma - Money::fromVariant(desconto);
    // Nothing to store when the row already holds these totals and nothing else is pending.
    if (!TabelaControle->isEditing() && TabelaControle->money(QStringLiteral("Pago")) == soma &&
        TabelaControle->money(QStringLiteral("Valor")) == total &&
        !TabelaControle->isNull(QStringLiteral("Pago")) &&
        !TabelaControle->isNull(QStringLiteral("Valor")))
        return;
    if (!TabelaControle->isEditing())
        TabelaControle->edit();
    TabelaControle->setValue(QStringLiteral("Pago"), QVariant::fromValue(soma));
    TabelaControle->setValue(QStringLiteral("Valor"), QVariant::fromValue(total));
    TabelaControle->post();
}

void TFormControle::QtdPrecoTotalExecute()
{
    // Nothing is derived from a quantity that cannot be sold: the line total stays at zero
    // until the quantity reads (a scan landing here is refused on Enter or at the next item).
    const auto quantidade = Typed::quantity(m_ui->Edit_Qtd->text());
    m_ui->RealEdit3->setText(quantidade ? dinheiro(valorUnitario().times(*quantidade.value))
                                        : QStringLiteral("0,00"));
}

bool TFormControle::quantidadeAceita()
{
    const auto quantidade = Typed::quantity(m_ui->Edit_Qtd->text());
    if (quantidade)
        return true;
    const QString motivo = quantidade.blank
                               ? QStringLiteral("Digite a quantidade do produto.")
                               : quantidade.error;
    dlg().error(QStringLiteral("Valor inválido para o campo 'QTD': %1").arg(motivo), this);
    m_ui->Edit_Qtd->setFocus();
    m_ui->Edit_Qtd->selectAll();
    return false;
}

void TFormControle::Edit_QtdEnter()
{
    if (!quantidadeAceita())
        return;
    m_ui->EditCodigoBarra->setFocus();
    m_ui->EditCodigoBarra->selectAll();
    m_ui->Edit_ValorUnitario->setText(QStringLiteral("0,00"));
    m_ui->RealEdit3->setText(QStringLiteral("0,00"));
    QtdPrecoTotalExecute();
}

void TFormControle::EditCodigoBarraEnter()
{
    const QString codigo = m_ui->EditCodigoBarra->text().trimmed();
    if (codigo.isEmpty()) {
        dlg().message(
            QStringLiteral("Entre com codigo do Produto ou faça a leitura do mesmo usando "
                           "o leitor de barra!"),
            QString(), Dialogs::Kind::Plain, this);
        return;
    }
    if (TabelaControle->value(QStringLiteral("MODELO")).toString() == QLatin1String("FINALIZADO")) {
        dlg().message(QStringLiteral("Prezado Operador:\r\nVenda ja finalizada Não Possivel mais "
                                     "Alteração!\r\n     Para Inserir Nova Venda Tecle (F9)!"),
                      QString(), Dialogs::Kind::Plain, this);
        m_ui->EditCodigoBarra->clear();
        m_ui->EditCodigoBarra->setFocus();
        return;
    }
    exigePedido();
    // A product code is digits only: "1.500" or "7,5" is no code.
    bool numero = !codigo.isEmpty();
    for (QChar c : codigo)
        numero = numero && c.isDigit() && c.unicode() < 0x80;
    const double valor = numero ? codigo.toDouble() : 0;
    if (!numero) {
        dlg().error(QStringLiteral("Valor inválido para o campo '%1': \"%2\" não é um código "
                                   "de produto (só algarismos).")
                        .arg(QStringLiteral("Codigo"), codigo),
                    this);
        return;
    }
    // A quantity that cannot be sold stops the scan before anything is looked up or stored.
    if (!quantidadeAceita())
        return;
    bool achou = TB_ListaProdutos->findKey({valor});
    if (!achou) {
        TB_ListaProdutos->refresh(); // registered since the window opened
        achou = TB_ListaProdutos->findKey({valor});
    }
    if (!achou) {
        dlg().message(QStringLiteral("Codigo ") + codigo +
                          QStringLiteral(" não cadastrado digite novamente!"),
                      QString(), Dialogs::Kind::Plain, this);
        m_ui->EditCodigoBarra->clear();
        m_ui->EditCodigoBarra->setFocus();
        m_ui->EditCodigoBarra->selectAll();
        limpaItemPendente();
        m_ui->EditDescricaoProdu->setText(QStringLiteral("Codigo Não Cadastrado"));
        return;
    }
    m_ui->EditDescricaoProdu->setText(
        TB_ListaProdutos->value(QStringLiteral("Produto")).toString());
    m_ui->Edit_ValorUnitario->setText(dinheiro(TB_ListaProdutos->money(QStringLiteral("VrVenda")),
                                               QStringLiteral("########0.00")));
    AddZoziruExecute();
}

void TFormControle::AddZoziruExecute()
{
    QtdPrecoTotalExecute();
    exigePedido();
    if (TabelaControle->state() == Table::State::Insert)
        TabelaControle->post(); // the item needs its order's key
    TabelaItem->checkBrowseMode();
    const bool novaLinha =
        !TabelaItem->isEmpty() && !TabelaItem->value(QStringLiteral("Codigo")).isNull();
    // The line and the totals it changes are stored together.
    bool descontoEmBranco = false;
    try {
        Transaction tx(m_ctx.db);
        if (novaLinha)
            TabelaItem->append();
        else
            TabelaItem->edit(); // fills the empty row, or starts the first one
        TabelaItem->setValue(QStringLiteral("Codigo"),
                             TB_ListaProdutos->value(QStringLiteral("Codigo")));
        TabelaItem->setValue(QStringLiteral("Conteúdo"),
                             TB_ListaProdutos->value(QStringLiteral("Produto")));
        TabelaItem->setValue(QStringLiteral("Punitario"), m_ui->Edit_ValorUnitario->text());
        TabelaItem->setValue(QStringLiteral("QTD"), m_ui->Edit_Qtd->text());
        TabelaItem->setValue(QStringLiteral("Valor"),
                             TabelaItem->value(QStringLiteral("subtotal")));
        TabelaItem->post(); // a quantity that is no number is refused here
        const Table::Bookmark linha = TabelaItem->bookmark();
        try {
            totalizarExecute();
        } catch (const Abort &) {
            descontoEmBranco = true;
        }
        tx.commit();
        // Storing the totals reads the order's items again; the line just read stays current.
        TabelaItem->gotoBookmark(linha);
    } catch (...) {
        desfazFalha();
        throw;
    }
    m_ui->Edit_Qtd->setText(QStringLiteral("01"));
    m_ui->EditCodigoBarra->clear();
    if (novaLinha) {
        m_ui->EditCodigoBarra->setFocus();
        m_ui->EditCodigoBarra->selectAll();
    }
    if (descontoEmBranco)
        throw Abort();
}

void TFormControle::DbDescontoFoco()
{
    VerificaStatus();
    m_ui->DbDesconto->selectAll();
}

void TFormControle::DbDescontoEnter()
{
    totalizarExecute();
    m_ui->EditCodigoBarra->setFocus();
}

void TFormControle::BtnRemoverProdutoClick()
{
    // The line goes with the totals it changes, or neither does.
    bool descontoEmBranco = false;
    bool removido = false;
    try {
        Transaction tx(m_ctx.db);
        TabelaItem->remove();
        removido = true;
        try {
            totalizarExecute();
        } catch (const Abort &) {
            descontoEmBranco = true;
        }
        tx.commit();
    } catch (...) {
        // A refused removal wrote nothing: the header keeps what is being typed in it.
        if (removido)
            desfazFalha();
        throw;
    }
    m_ui->Edit_ValorUnitario->setText(QStringLiteral("0,00"));
    m_ui->RealEdit3->setText(QStringLiteral("0,00"));
    m_ui->Edit_Qtd->setText(QStringLiteral("01"));
    if (descontoEmBranco)
        throw Abort();
}

void TFormControle::DeletarItemSelecionado()
{
    TabelaItem->remove();
}

void TFormControle::DBGrid1Enter()
{
    if (temPedido() && TabelaControle->isEditing())
        TabelaControle->post();
}

void TFormControle::DBGrid1Exit()
{
    totalizarExecute();
}

bool TFormControle::DBGrid1KeyDown(QKeyEvent *event)
{
    QTableView *grade = m_ui->DBGrid1;
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (key == Qt::Key_Delete && (event->modifiers() & Qt::ControlModifier)) {
        guarded(dlg(), this, [this] { DeletarItemSelecionado(); });
        return true;
    }
    if (grade->currentIndex().column() == 3 && (enter || key == Qt::Key_Up || key == Qt::Key_Down))
        guarded(dlg(), this, [this] { totalizarExecute(); });
    if (!enter && key != Qt::Key_Escape)
        return false;
    const QModelIndex atual = grade->currentIndex();
    const int coluna =
        std::clamp(atual.column() + (enter ? 1 : -1), 0, grade->model()->columnCount() - 1);
    const int linha = std::max(0, atual.row());
    if (linha < grade->model()->rowCount())
        grade->setCurrentIndex(grade->model()->index(linha, coluna));
    return true;
}

void TFormControle::AlterarPrecoUnit()
{
    m_ui->PanelSenhaPreco->abre();
}

void TFormControle::BtnOkPrecoClick()
{
    if (!m_ui->PanelSenhaPreco->confere())
        return;
    m_ui->PanelSenhaPreco->hide();
    m_ui->PanelEdicaoPreco->show();
    m_ui->GridEdicaoPreco->setFocus();
    m_ui->PanelSenhaPreco->limpa();
}

void TFormControle::BtnFecharEdicaoClick()
{
    m_ui->PanelEdicaoPreco->hide();
    totalizarExecute();
}
