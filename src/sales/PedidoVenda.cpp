#include "PedidoVenda.h"

#include "Database.h"
#include "Fields.h"
#include "Formats.h"
#include "Guard.h"
#include "StoreError.h"
#include "Table.h"
#include "TotaisVenda.h"
#include "Typed.h"
#include "VendaStore.h"

#include <QDate>
#include <QScopedValueRollback>

#include <cmath>
#include <utility>

const QString PedidoVenda::Finalizado = QStringLiteral("FINALIZADO");
const QString PedidoVenda::Venda = QStringLiteral("Pedido de Venda");
const QString PedidoVenda::Orcamento = QStringLiteral("Orçamento");

const QStringList &PedidoVenda::andamentos()
{
    static const QStringList v{QStringLiteral("EM ABERTO"),     QStringLiteral("PENDENTE"),
                               QStringLiteral("CANCELADO"),     QStringLiteral("ENTREGUE"),
                               QStringLiteral("RETORNOU"),      QStringLiteral("DEVOLVIDO"),
                               QStringLiteral("EM ATENDIMENTO")};
    return v;
}

PedidoVenda::PedidoVenda(Database &db, QObject *parent)
    : QObject(parent), m_db(db),
      m_controle(std::make_unique<Table>(db, QStringLiteral("tbControle.DB"))),
      m_itens(std::make_unique<Table>(db, QStringLiteral("tbItem.db"))),
      m_produtos(std::make_unique<Table>(db, QStringLiteral("TbProduto.DB")))
{
    m_controle->setIndexName(QStringLiteral("bycontrole"));
    m_controle->setNumberedField(QStringLiteral("Nº Controle"));
    m_itens->setIndexName(QStringLiteral("byLink"));
    m_itens->setMaster(m_controle.get(), QStringLiteral("Chave"), QStringLiteral("Link"));
    m_itens->addCalculatedField(QStringLiteral("subtotal"), [](const Table::Row &r) {
        const QVariant qtd = r.value(QStringLiteral("QTD"));
        const QVariant preco = r.value(QStringLiteral("Punitario"));
        bool ok = false;
        const double q = qtd.toDouble(&ok);
        if (qtd.isNull() || preco.isNull() || !ok)
            return QVariant();
        return QVariant::fromValue(*TotaisVenda::linha({q, Money::fromVariant(preco)}));
    });
    // Whatever path stores an item (a scan, the price edit grid), its quantity stays within
    // what a line can mean: a barcode read into the quantity never becomes one.
    m_itens->addCheck([](const Table &t) {
        const QVariant qtd = t.value(QStringLiteral("QTD"));
        if (!qtd.isNull() && std::fabs(qtd.toDouble()) > Typed::MaxQuantity)
            throw StoreError(QStringLiteral("A quantidade \"%1\" passa do limite de 999.999.")
                                 .arg(Formats::general(qtd.toDouble())));
    });
    m_produtos->setIndexName(QStringLiteral("byCodigo"));
    // A post ends with a move signal, which re-reads the items; this runs after that re-read
    // (setMaster connected it first).
    m_controle->beforePost = [this](Table &) { lembraLinha(); };
    connect(m_controle.get(), &DataSet::afterScroll, this, &PedidoVenda::voltaALinha);
}

PedidoVenda::~PedidoVenda() = default;

void PedidoVenda::abre()
{
    m_controle->open();
    m_itens->open();
    m_produtos->open();
}

void PedidoVenda::fecha()
{
    m_itens->close();
    m_controle->close();
}

bool PedidoVenda::temPedido() const
{
    return m_controle->isOpen() &&
           (m_controle->state() == Table::State::Insert || !m_controle->isEmpty());
}

bool PedidoVenda::finalizado() const
{
    return m_controle->value(Fields::tbControle::MODELO).toString() == Finalizado;
}

void PedidoVenda::edita()
{
    if (!m_controle->isEditing())
        m_controle->edit();
}

void PedidoVenda::escreve(const QString &field, const QVariant &value)
{
    edita();
    m_controle->setValue(field, value);
}

void PedidoVenda::novo(const QDate &hoje)
{
    m_controle->setIndexName(QStringLiteral("bycontrole"));
    // A progress filter left by the search panel would hide the new order once stored, and
    // its items and totals would go to the order left in view.
    if (m_controle->filtered())
        m_controle->setFiltered(false);
    // The number shown is the next one now; the order's first post takes it for good.
    m_controle->append();
    m_controle->proposeNumber();
    m_controle->setValue(Fields::tbControle::MODELO, QStringLiteral("EM ABERTO"));
    m_controle->setValue(QStringLiteral("FormaDePagamento"), QStringLiteral("DINHEIRO"));
    m_controle->setValue(Fields::tbControle::Pago, QVariant::fromValue(Money()));
    m_controle->setValue(QStringLiteral("Data"), hoje);
    m_controle->setValue(QStringLiteral("Datevento"), hoje);
    m_controle->setValue(Fields::tbControle::Valor2, 0.0);
    m_controle->setValue(QStringLiteral("Valor"), QVariant::fromValue(Money()));
}

void PedidoVenda::totaliza(bool paraNoDescontoVazio)
{
    // The views' own signals may ask again while the totals are being stored.
    if (m_totalizando || !temPedido())
        return;
    QScopedValueRollback<bool> emCurso(m_totalizando, true);

    if (m_controle->state() == Table::State::Insert)
        m_controle->post();
    if (m_itens->isEditing()) {
        m_itens->post();
    } else if (m_itens->isEmpty()) {
        m_itens->insert();
        m_itens->post();
    }

    const TotaisVenda::Totais semDesconto = somaDoPedido();
    Q_EMIT somaCalculada(semDesconto.subtotal);

    // The discount is read as the operator left it, only after the sum is shown.
    const QVariant desconto = m_controle->value(Fields::tbControle::Valor2);
    if (desconto.isNull()) {
        escreve(Fields::tbControle::Pago, QVariant::fromValue(semDesconto.subtotal));
        m_controle->setValue(Fields::tbControle::Valor2, 0.0);
        m_controle->setValue(QStringLiteral("Valor"), QVariant::fromValue(semDesconto.total));
        gravaTotais();
        if (paraNoDescontoVazio)
            throw Abort();
        return;
    }
    const TotaisVenda::Totais t{semDesconto.subtotal,
                                semDesconto.subtotal - Money::fromVariant(desconto)};
    // Nothing to store when the row already holds these totals and nothing else is pending.
    if (!m_controle->isEditing() && m_controle->money(Fields::tbControle::Pago) == t.subtotal &&
        m_controle->money(QStringLiteral("Valor")) == t.total &&
        !m_controle->isNull(Fields::tbControle::Pago) && !m_controle->isNull(QStringLiteral("Valor")))
        return;
    escreve(Fields::tbControle::Pago, QVariant::fromValue(t.subtotal));
    m_controle->setValue(QStringLiteral("Valor"), QVariant::fromValue(t.total));
    gravaTotais();
}

PedidoVenda::Inclusao PedidoVenda::incluiItem(const QVariant &precoUnitario,
                                              const QVariant &quantidade)
{
    if (m_controle->state() == Table::State::Insert)
        m_controle->post(); // the item needs its order's key
    m_itens->checkBrowseMode();
    Inclusao r;
    r.novaLinha = !m_itens->isEmpty() && !m_itens->value(QStringLiteral("Codigo")).isNull();
    try {
        Transaction tx(m_db);
        if (r.novaLinha)
            m_itens->append();
        else
            m_itens->edit(); // fills the empty row, or starts the first one
        m_itens->setValue(QStringLiteral("Codigo"), m_produtos->value(QStringLiteral("Codigo")));
        m_itens->setValue(QStringLiteral("Conteúdo"), m_produtos->value(QStringLiteral("Produto")));
        m_itens->setValue(QStringLiteral("Punitario"), precoUnitario);
        m_itens->setValue(QStringLiteral("QTD"), quantidade);
        m_itens->setValue(QStringLiteral("Valor"), m_itens->value(QStringLiteral("subtotal")));
        m_itens->post(); // a quantity that is no number is refused here
        const Table::Bookmark linha = m_itens->bookmark();
        try {
            totaliza(true);
        } catch (const Abort &) {
            r.descontoEmBranco = true;
        }
        tx.commit();
        // Storing the totals reads the order's items again; the line just read stays current.
        m_itens->gotoBookmark(linha);
    } catch (...) {
        desfazFalha();
        throw;
    }
    return r;
}

bool PedidoVenda::removeItem()
{
    bool descontoEmBranco = false;
    bool removido = false;
    try {
        Transaction tx(m_db);
        m_itens->remove();
        removido = true;
        try {
            totaliza(true);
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
    return descontoEmBranco;
}

void PedidoVenda::finalizaOrcamento()
{
    if (m_controle->isEditing())
        m_controle->post(); // a quote never stored keeps its own data
    try {
        Transaction tx(m_db);
        m_controle->edit();
        m_controle->setValue(Fields::tbControle::MODELO, Finalizado);
        totaliza(false);
        tx.commit();
    } catch (...) {
        desfazFalha();
        throw;
    }
}

bool PedidoVenda::finalizaVenda(bool pago)
{
    if (m_controle->state() == Table::State::Insert)
        m_controle->post(); // a sale never stored keeps its own data
    // Finishing and the receivable are one event: after any failure the sale is still open
    // and has no receivable; after success it is finished with exactly one.
    bool duplicada = false;
    try {
        Transaction tx(m_db);
        // Another terminal finishing the same order waits here until this one is done, and
        // then finds its receivable.
        const QString chave = QStringLiteral("Chave");
        m_db.lockRow(m_controle->def(), chave, m_controle->value(chave));
        escreve(Fields::tbControle::MODELO, Finalizado);
        totaliza(false);
        const auto conta = VendaStore::ContaReceber::daVenda(*m_controle, pago);
        duplicada = VendaStore::contaJaExiste(m_db, conta);
        if (!duplicada)
            VendaStore::incluiConta(m_db, conta);
        tx.commit();
    } catch (...) {
        desfazFalha();
        throw;
    }
    return duplicada;
}

TotaisVenda::Totais PedidoVenda::somaDoPedido()
{
    // Every key typed in the code field totals the order again: its lines are read and added
    // up once, and again only after something may have changed them.
    const QVariant pedido = m_controle->value(QStringLiteral("Chave"));
    const std::optional<Database::ChangeMark> marca = m_db.changeMark();
    if (!m_soma || !marca || m_soma->marca != *marca || m_soma->pedido != pedido ||
        pedido.isNull()) {
        m_soma.reset();
        const TotaisVenda::Totais soma =
            TotaisVenda::calcula(VendaStore::itens(m_db, pedido), std::nullopt);
        if (marca)
            m_soma = SomaLida{pedido, *marca, soma};
        return soma;
    }
    return m_soma->totais;
}

void PedidoVenda::gravaTotais()
{
    const std::optional<Database::ChangeMark> antes = m_db.changeMark();
    const quint64 itensAntes = m_db.generation(QStringLiteral("tbitem"));
    m_controle->post();
    if (!m_soma || !antes || m_soma->marca != *antes)
        return;
    // The sum read stays good when the store saw one write, the order row's, and no line
    // changed: one row written by this program, one view's write, none to the lines.
    const std::optional<Database::ChangeMark> depois = m_db.changeMark();
    if (!depois || depois->engine.othersCommits != antes->engine.othersCommits ||
        m_db.generation(QStringLiteral("tbitem")) != itensAntes)
        return;
    const qint64 linhas = depois->engine.ownWrites - antes->engine.ownWrites;
    const qint64 gravacoes = qint64(depois->generation - antes->generation);
    if (linhas == gravacoes && linhas <= 1)
        m_soma->marca = *depois;
}

void PedidoVenda::lembraLinha()
{
    m_linha.reset();
    const QVariant pedido = m_controle->value(QStringLiteral("Chave"));
    if (pedido.isNull() || !m_itens->isOpen() || m_itens->state() == Table::State::Insert ||
        m_itens->recNo() < 0)
        return;
    m_linha = Linha{pedido, m_itens->bookmark()};
}

void PedidoVenda::voltaALinha()
{
    const std::optional<Linha> linha = std::exchange(m_linha, std::nullopt);
    if (!linha || !m_itens->isOpen())
        return;
    if (m_controle->value(QStringLiteral("Chave")) != linha->pedido)
        return; // another order: its items start at the first line
    if (m_itens->bookmarkValid(linha->item) && m_itens->bookmark() != linha->item)
        m_itens->gotoBookmark(linha->item);
}

void PedidoVenda::desfazFalha()
{
    if (m_itens->isEditing())
        m_itens->cancel();
    if (m_controle->isEditing())
        m_controle->cancel();
    m_controle->refresh();
    m_itens->refresh();
}
