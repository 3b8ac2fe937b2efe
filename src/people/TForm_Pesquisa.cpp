/*
 * Lists the order headers of tbControle in a grid, in date-index order, and shows the sum of Valor
 * over the rows in view in PanelTotal. Three boxes narrow the view by the start of the status,
 * salesperson or customer name, each through filtraPorInicio, so the box changed last sets the
 * only text filter. The OK button instead applies a date range and drops that filter. Every path
 * that changes the view ends by calling Total, and relatorio builds its printed list over the same
 * table, so it prints exactly the rows on screen.
 */
#include "TForm_Pesquisa.h"
#include "ui_TForm_Pesquisa.h"

#include "AppContext.h"
#include "CaseForcing.h"
#include "Fields.h"
#include "Filter.h"
#include "Formats.h"
#include "Guard.h"
#include "KeyNavigation.h"
#include "Report.h"
#include "Table.h"
#include "TableModel.h"
#include "Typed.h"

#include <QEvent>
#include <QLineEdit>

namespace
{

namespace C = Fields::tbControle;

const QString kMascaraData = QStringLiteral("!99/99/0000;1;_");
const QString kIndiceData = QStringLiteral("byData");

} // namespace

TForm_Pesquisa::TForm_Pesquisa(AppContext &ctx, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_ui(std::make_unique<Ui::TForm_Pesquisa>()),
      m_tabela(std::make_unique<Table>(ctx.db, QStringLiteral("tbControle.DB")))
{
    m_ui->setupUi(this);
    m_ui->MaskEdit1->setEditMask(kMascaraData);
    m_ui->MaskEdit2->setEditMask(kMascaraData);
    forceUpperCase(m_ui->ComboVendedor->lineEdit());
    // What is typed is the start of a name: a completion would turn ANA into ANALIA.
    m_ui->ComboVendedor->setCompleter(nullptr);
    m_ui->ComboAndamento->setCompleter(nullptr);
    forceUpperCase(m_ui->EditCliente);
    m_ui->BtnImprimirVendedor->setVisible(false);

    // Valor is registered as the summed field that Total and the report's sum read back.
    m_tabela->setIndexName(kIndiceData);
    m_tabela->setSummedField(C::Valor);
    m_tabela->open();

    m_modelo = new TableModel(m_tabela.get(),
                              {{C::Data, C::Data},
                               {C::NoControle, QStringLiteral("Nº  Venda"), QStringLiteral("00000")},
                               {C::Datevento, QStringLiteral("Data Saída")},
                               {C::Nome, QStringLiteral("Nome do Cliente")},
                               {C::MODELO, QStringLiteral("Situação")},
                               {C::Enviado, QStringLiteral("Vendedor")},
                               {C::Valor, C::Valor}},
                              this);
    m_modelo->setErrorHandler(
        [this](const QString &message) { m_ctx.dialogs.error(message, this); });
    m_modelo->attachView(m_ui->DBGrid1);

    // Both dates start as today, but no range is applied until OK is pressed: the window opens
    // over every date.
    const QString hoje = Formats::date(m_ctx.clock.today());
    m_ui->MaskEdit1->setStoredText(hoje);
    m_ui->MaskEdit2->setStoredText(hoje);
    m_ui->ComboAndamento->addItems({"EM ABERTO", "PENDENTE", "CANCELADO", "ENTREGUE", "RETORNOU",
                                    "DEVOLVIDO", "EM ATENDIMENTO", "FINALIZADO"});
    // This is set before the signal is connected, so it does not run the filter; the explicit call
    // at the end of the constructor does.
    m_ui->ComboAndamento->setCurrentText(QStringLiteral("EM ABERTO"));

    auto *teclas = KeyNavigation::install(this, KeyNavigation::EnterMovesNext |
                                                    KeyNavigation::EscMovesBack);
    // Enter in the closing date runs the search instead of moving focus on.
    teclas->onEnter(m_ui->MaskEdit2, [this] {
        BtnOKClick();
        return true;
    });
    KeyNavigation::windowIgnores(this);
    // A click on either label is caught in eventFilter and puts today's date in the matching
    // field.
    m_ui->LabelDe->installEventFilter(this);
    m_ui->LabelA->installEventFilter(this);

    connect(m_ui->BtnOK, &QAbstractButton::clicked, this, &TForm_Pesquisa::BtnOKClick);
    connect(m_ui->ComboAndamento, &QComboBox::currentTextChanged, this,
            &TForm_Pesquisa::ComboAndamentoChange);
    connect(m_ui->ComboVendedor, &QComboBox::currentTextChanged, this,
            &TForm_Pesquisa::ComboVendedorChange);
    // The salesperson list is read again from tbtecnicos each time it is about to open, not once
    // here.
    m_ui->ComboVendedor->beforePopup = [this] { ComboVendedorDropDown(); };
    connect(m_ui->EditCliente, &QLineEdit::textChanged, this, &TForm_Pesquisa::EditClienteChange);
    connect(m_ui->BtnMostrarTodas, &QAbstractButton::clicked, this,
            &TForm_Pesquisa::BtnMostrarTodasClick);
    connect(m_ui->BtnImprimir, &QAbstractButton::clicked, this, &TForm_Pesquisa::BtnImprimirClick);
    connect(m_ui->BtnImprimirVendedor, &QAbstractButton::clicked, this,
            &TForm_Pesquisa::BtnImprimirClick);
    connect(m_ui->BtnSair, &QAbstractButton::clicked, this, &TForm_Pesquisa::BtnSairClick);

    // Applies the starting status filter, EM ABERTO, so the window opens on the open orders only.
    ComboAndamentoChange();
}

TForm_Pesquisa::~TForm_Pesquisa() = default;

void TForm_Pesquisa::Total()
{
    // Zero is shown first, so an empty view or a failed sum leaves R$ 0,00 instead of the previous
    // total.
    m_ui->PanelTotal->setText(QStringLiteral("R$ 0,00"));
    guarded(m_ctx.dialogs, this, [this] {
        // Every row in view counts, whether or not the current one has a value.
        if (!m_tabela->isEmpty())
            m_ui->PanelTotal->setText(
                Formats::formatMoney(m_tabela->sum(C::Valor), QStringLiteral("#####0.00")));
    });
}

void TForm_Pesquisa::filtraPorInicio(const QString &campo, const QString &texto)
{
    // The literal is bound by the filter, never spliced: a quote, '*' or '%' typed is part of
    // the name; only the '*' added here asks for the start of the field.
    guarded(m_ctx.dialogs, this, [&] {
        // For example, typing ANA in EditCliente keeps the rows whose Nome starts with ANA; an
        // empty box leaves just the '*'. setFilter replaces whatever filter was set, so status,
        // salesperson and name never apply together.
        m_tabela->setFilter(campo + QStringLiteral(" = ") + quoteFilterLiteral(texto + u'*'));
        m_tabela->setFiltered(true);
    });
    // Total runs outside the guard, so the panel is refreshed even when setting the filter failed.
    Total();
}

void TForm_Pesquisa::ComboAndamentoChange()
{
    filtraPorInicio(C::MODELO, m_ui->ComboAndamento->currentText());
}

void TForm_Pesquisa::ComboVendedorChange()
{
    // The print-by-salesperson button follows whether a salesperson name is typed.
    mostraImprimirVendedor();
    filtraPorInicio(C::Enviado, m_ui->ComboVendedor->currentText());
}

void TForm_Pesquisa::ComboVendedorDropDown()
{
    QStringList nomes;
    // The names come from a table opened only for this popup and closed when the block ends; if
    // reading fails, the combo is left as it was.
    const bool lidos = guarded(m_ctx.dialogs, this, [&] {
        Table vendedores(m_ctx.db, QStringLiteral("tbtecnicos.db"));
        vendedores.setIndexName(QStringLiteral("ByCodigo"));
        vendedores.open();
        for (vendedores.first(); !vendedores.eof(); vendedores.next())
            nomes << vendedores.value(QStringLiteral("Nome_OS")).toString();
    });
    if (!lidos)
        return;
    // Refilling keeps what is typed, and so the filter.
    QComboBox *lista = m_ui->ComboVendedor;
    const QString texto = lista->currentText();
    // Blocking signals keeps clear and addItems from emitting currentTextChanged, which would
    // refilter on an empty text and hide the print button.
    const QSignalBlocker quieto(lista);
    lista->clear();
    lista->addItems(nomes);
    // No item is selected, so the edit text restored next is what the filter keeps, even when it
    // matches no listed name exactly.
    lista->setCurrentIndex(-1);
    lista->setEditText(texto);
}

void TForm_Pesquisa::EditClienteChange()
{
    filtraPorInicio(C::Nome, m_ui->EditCliente->text());
}

void TForm_Pesquisa::BtnOKClick()
{
    const Typed::Result<QDate> de = Typed::date(m_ui->MaskEdit1->maskedText());
    const Typed::Result<QDate> ate = Typed::date(m_ui->MaskEdit2->maskedText());
    // A date typed in part or impossible is refused before anything changes: the orders of
    // the last search stay in view.
    for (const auto *r : {&de, &ate}) {
        // A blank field is let through here; only a field with something typed that does not read
        // as a date stops the search.
        if (!r->blank && !r->ok()) {
            m_ctx.dialogs.error(r->error, this);
            return;
        }
    }
    guarded(m_ctx.dialogs, this, [&] {
        // Both the range and the text filter are dropped, so OK shows a period over all statuses,
        // salespeople and customers, whatever the boxes still show.
        m_tabela->cancelRange();
        m_tabela->setFiltered(false);
        // The range is set only when both dates read as valid; otherwise the view covers every
        // date.
        if (de.ok() && ate.ok()) {
            // The range bounds are Data values, so the date index must be the active one before
            // setRange.
            m_tabela->setIndexName(kIndiceData);
            m_tabela->setRange({*de.value}, {*ate.value});
        }
    });
    Total();
}

void TForm_Pesquisa::BtnMostrarTodasClick()
{
    guarded(m_ctx.dialogs, this, [this] {
        // This is the same reset as OK, without a new range.
        m_tabela->cancelRange();
        m_tabela->setFiltered(false);
    });
    Total();
    // The button is hidden even if the combo still has text, until the window is activated again
    // or the salesperson changes.
    m_ui->BtnImprimirVendedor->setVisible(false);
}

void TForm_Pesquisa::mostraImprimirVendedor()
{
    m_ui->BtnImprimirVendedor->setVisible(!m_ui->ComboVendedor->currentText().isEmpty());
}

void TForm_Pesquisa::BtnImprimirClick()
{
    // Both print buttons preview the same list; the report is built anew on each click from the
    // current view and date fields, and it is destroyed when the preview returns.
    guarded(m_ctx.dialogs, this, [this] { relatorio()->preview(m_ctx, this); });
}

void TForm_Pesquisa::BtnSairClick()
{
    // Only a yes closes the window, through accept.
    if (m_ctx.dialogs.question(QStringLiteral("Deseja sair da tela de pesquisa?"),
                               QStringLiteral("SAIR"), this))
        accept();
}

void TForm_Pesquisa::LabelDeClick()
{
    m_ui->MaskEdit1->setStoredText(Formats::date(m_ctx.clock.today()));
}

void TForm_Pesquisa::LabelAClick()
{
    m_ui->MaskEdit2->setStoredText(Formats::date(m_ctx.clock.today()));
}

bool TForm_Pesquisa::eventFilter(QObject *watched, QEvent *event)
{
    // A release, not a press, counts as the click. The event is then passed to the base filter
    // rather than swallowed here.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == m_ui->LabelDe)
            LabelDeClick();
        else if (watched == m_ui->LabelA)
            LabelAClick();
    }
    return QDialog::eventFilter(watched, event);
}

void TForm_Pesquisa::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Each time the window becomes active again, the print-by-salesperson button reappears if a
    // salesperson is typed, undoing the hide from Mostrar Todas.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        mostraImprimirVendedor();
}

std::unique_ptr<Report> TForm_Pesquisa::relatorio()
{
    auto r = std::make_unique<Report>(QStringLiteral("Relatório de Zoziru"));
    r->setPage(PageSetup::a4());
    // The data set is the live table, so the report keeps the current range and filter, and its
    // sum matches PanelTotal.
    r->setDataSet(m_tabela.get());

    ReportBand &titulo = r->addBand(BandType::Title, 28);
    titulo.addSysData(QStringLiteral("DataHora"), ElementKind::SysDateTime)
        .geometry(0, 0, 60)
        .pt(8);
    titulo.addText(QStringLiteral("Titulo"), QStringLiteral("Relatório de Zoziru"))
        .geometry(0, 5, 190, 8)
        .pt(14)
        .bold()
        .center();
    titulo.addText(QStringLiteral("LblDe"), QStringLiteral("De:")).geometry(0, 15, 8).bold();
    // The dates printed are what the fields show when the report is built, which may differ from
    // the range last applied.
    titulo.addText(QStringLiteral("De"), m_ui->MaskEdit1->maskedText()).geometry(8, 15, 25);
    titulo.addText(QStringLiteral("LblA"), QStringLiteral("a:")).geometry(35, 15, 6).bold();
    titulo.addText(QStringLiteral("A"), m_ui->MaskEdit2->maskedText()).geometry(41, 15, 25);

    struct Coluna {
        const char *nome;
        const char *titulo;
        QString campo;
        double x, w;
        const char *mascara;
        bool negrito, direita;
    };
    // Each entry is one column. Its header goes in the title band and its field in the detail band
    // at the same x and width, so the two line up. The columns run from 0 to 190, the width of the
    // title and the lines.
    const Coluna colunas[] = {
        {"Data", "Data Entrada", C::Data, 0, 20, "", false, false},
        {"NControle", "Nº  Venda", C::NoControle, 21, 15, "00000", false, false},
        {"Nome", "Cliente", C::Nome, 37, 50, "", false, false},
        {"MODELO", "Andamento", C::MODELO, 88, 28, "", true, false},
        {"Enviado", "Vendedor", C::Enviado, 117, 25, "", false, false},
        {"Datevento", "Data Saída", C::Datevento, 143, 20, "", false, false},
        {"Valor", "Total", C::Valor, 164, 26, "####0.00", true, true},
    };
    ReportBand &detalhe = r->addBand(BandType::Detail, 5);
    for (const Coluna &c : colunas) {
        // Headers take a Cab prefix, so each element name in the report stays unique.
        auto &cab = titulo.addText(QStringLiteral("Cab") + QLatin1String(c.nome),
                                   QString::fromUtf8(c.titulo))
                        .geometry(c.x, 22, c.w)
                        .pt(8)
                        .bold()
                        .noWrap();
        auto &campo = detalhe.addField(QLatin1String(c.nome), c.campo)
                          .geometry(c.x, 0, c.w)
                          .pt(8)
                          .bold(c.negrito)
                          .noWrap();
        // An empty mask string means no mask is set.
        if (*c.mascara)
            campo.mask(QLatin1String(c.mascara));
        // Only Valor is right-aligned, header and field alike.
        if (c.direita) {
            cab.right();
            campo.right();
        }
    }
    titulo.addHLine(QStringLiteral("LinhaTitulo"), 0, 27, 190);

    // The summary comes once after the rows; its count and sum run over the same data set as the
    // detail.
    ReportBand &resumo = r->addBand(BandType::Summary, 14);
    resumo.addHLine(QStringLiteral("LinhaResumo"), 0, 1, 190);
    resumo.addText(QStringLiteral("LblRegistros"), QStringLiteral("Total de Registro(s):"))
        .geometry(0, 3, 40)
        .pt(9)
        .bold();
    resumo.addCount(QStringLiteral("TotalRegistros")).geometry(40, 3, 20).pt(9);
    resumo.addText(QStringLiteral("LblTotalGeral"), QStringLiteral("Total Geral:"))
        .geometry(120, 3, 25)
        .pt(9)
        .bold();
    resumo.addText(QStringLiteral("LblRS"), QStringLiteral("R$")).geometry(146, 3, 8).pt(9).bold();
    resumo.addSum(QStringLiteral("TotalGeral"), C::Valor)
        .geometry(154, 3, 36)
        .pt(9)
        .bold()
        .right()
        .mask(QStringLiteral("####0.00"));
    return r;
}
