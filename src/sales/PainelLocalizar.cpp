/*
 * A search panel over the order view shared through liga, with three modes chosen by radio buttons
 * that switch its pages. In the customer and number modes, each keystroke sets the view's index
 * and moves it to the nearest match. In the progress mode, a choice in the combo locates the first
 * order with that progress and filters the view to it. liga must run before any signal fires,
 * because every handler dereferences m_controle and m_dialogs. Leaving the panel asks whether the
 * filter should stay.
 */
#include "PainelLocalizar.h"
#include "ui_PainelLocalizar.h"

#include "CaseForcing.h"
#include "Dialogs.h"
#include "Fields.h"
#include "Guard.h"
#include "PedidoVenda.h"
#include "Table.h"
#include "TableModel.h"

PainelLocalizar::PainelLocalizar(QWidget *parent)
    : QGroupBox(parent), m_ui(std::make_unique<Ui::PainelLocalizar>())
{
    m_ui->setupUi(this);
    m_ui->ComboLocAndamento->addItems(PedidoVenda::andamentos());
    // No progress is shown at first, so nothing is filtered until the operator picks one.
    m_ui->ComboLocAndamento->setCurrentIndex(-1);
    m_ui->RbLocCliente->setChecked(true);
    // Page 0 goes with RbLocCliente being checked, the same page that modoLocalizar(0) would show.
    m_ui->PaginasLocalizar->setCurrentIndex(0);
    // Boxes bound to no field type as the window's fields do.
    forceUpperCase(m_ui->EditLocCliente);
    forceUpperCase(m_ui->EditLocNumero);
}

PainelLocalizar::~PainelLocalizar() = default;

// Only raw pointers are kept, so the table and the dialogs must outlive the panel.
void PainelLocalizar::liga(Table &controle, Dialogs &dialogs)
{
    m_controle = &controle;
    m_dialogs = &dialogs;

    // Grids over the order view itself.
    auto grade = [this](QTableView *view, const QList<GridColumn> &cols) {
        // Each model is parented to the panel and reads the same m_controle, so all three grids
        // follow the view's current row and filter.
        auto *m = new TableModel(m_controle, cols, this);
        m->setErrorHandler([this](const QString &e) { m_dialogs->error(e, window()); });
        m->attachView(view);
    };
    // These are the display formats given as the third element of the number and value columns.
    const QString f5 = QStringLiteral("00000");
    const QString f2 = QStringLiteral("#####0.00");
    grade(m_ui->GridLocCliente, {{QStringLiteral("Data")},
                                 {QStringLiteral("Nome"), QStringLiteral("Nome")}});
    grade(m_ui->GridLocNumero, {{QStringLiteral("Nº Controle"), QStringLiteral("Nº Ordem"), f5},
                                {QStringLiteral("Nome"), QStringLiteral("Nome")},
                                {QStringLiteral("Valor"), QStringLiteral("Valor"), f2}});
    grade(m_ui->GridLocAndamento,
          {{Fields::tbControle::MODELO, QStringLiteral("Andamento")},
           {QStringLiteral("Nome"), QStringLiteral("Cliente")}});

    onGuarded(m_ui->BtnSairLocalizar, &QPushButton::clicked, this, dialogs,
              [this] { BtnSairLocalizarClick(); });
    const QList<QRadioButton *> modos{m_ui->RbLocCliente, m_ui->RbLocNumero, m_ui->RbLocAndamento};
    // The index i is both the page number and the mode, so this list must keep the pages' order: 0
    // is customer, 1 is number, 2 is progress.
    for (int i = 0; i < modos.size(); ++i)
        onGuarded(modos[i], &QRadioButton::clicked, this, dialogs, [this, i] { modoLocalizar(i); });
    onGuarded(m_ui->EditLocCliente, &QLineEdit::textChanged, this, dialogs,
              [this](const QString &t) { EditLocClienteChange(t); });
    onGuarded(m_ui->EditLocNumero, &QLineEdit::textChanged, this, dialogs,
              [this](const QString &t) { EditLocNumeroChange(t); });
    onGuarded(m_ui->ComboLocAndamento, &QComboBox::activated, this, dialogs,
              [this](int i) { ComboLocAndamentoChange(i); });
}

void PainelLocalizar::modoLocalizar(int modo)
{
    // Any mode change drops a progress filter, so the searches by name or number see every order.
    m_controle->setFiltered(false);
    m_ui->PaginasLocalizar->setCurrentIndex(modo);
    if (modo == 0)
        m_ui->EditLocCliente->setFocus();
    else if (modo == 1)
        m_ui->EditLocNumero->setFocus();
    else
        m_ui->ComboLocAndamento->setFocus();
}

void PainelLocalizar::EditLocClienteChange(const QString &text)
{
    // The index is set again on each change, because the number box may have switched it to Nº
    // Controle in the meantime.
    m_controle->setIndexFieldNames(QStringLiteral("Nome"));
    m_controle->findNearest({text});
}

void PainelLocalizar::EditLocNumeroChange(const QString &text)
{
    m_controle->setIndexFieldNames(QStringLiteral("Nº Controle"));
    // The number is trimmed, so spaces typed around it do not move the view to a different order.
    m_controle->findNearest({text.trimmed()});
}

void PainelLocalizar::ComboLocAndamentoChange(int index)
{
    // A negative index means no item, and then there is nothing to locate or filter.
    if (index < 0)
        return;
    const QString andamento = m_ui->ComboLocAndamento->itemText(index);
    // The view is moved to the first matching order first, and then the filter is applied, with a
    // trailing '*' so it matches values that begin with that progress.
    m_controle->locate(Fields::tbControle::MODELO, andamento, {true, true});
    // The offered values hold no quote, so the filter text cannot be broken by them.
    m_controle->setFilter(QStringLiteral("MODELO='%1*'").arg(andamento));
    m_controle->setFiltered(true);
}

void PainelLocalizar::BtnSairLocalizarClick()
{
    // Answering no drops the filter, and yes keeps it on the sales form. The panel hides either
    // way.
    if (!m_dialogs->question(QStringLiteral("Deseja manter o filtro no formulário?"),
                             QStringLiteral("Filtro de Registro"), window()))
        m_controle->setFiltered(false);
    hide();
}
