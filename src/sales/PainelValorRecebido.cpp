/*
 * The amount-received panel: the amount to pay is bound read-only to the order view's "Valor", and
 * the items' sum is shown through mostraSoma. Each change to the received amount recomputes the
 * change as received minus Valor. Enter, or leaving the box, validates the amount and rewrites it
 * with the shared mask. Both the Sair button and the X button reset the amounts and hide the
 * panel.
 */
#include "PainelValorRecebido.h"
#include "ui_PainelValorRecebido.h"

#include "Binders.h"
#include "Dialogs.h"
#include "Formats.h"
#include "Guard.h"
#include "KeyNavigation.h"
#include "Table.h"
#include "Typed.h"

#include <QRegularExpressionValidator>

namespace
{
// A single mask formats the amount to pay, the change and the reformatted received amount.
const QString kMascara = QStringLiteral("#####0.00");
} // namespace

PainelValorRecebido::PainelValorRecebido(QWidget *parent)
    : QFrame(parent), m_ui(std::make_unique<Ui::PainelValorRecebido>())
{
    m_ui->setupUi(this);
    // The pattern accepts an optional sign followed by any mix of digits, dots and commas,
    // including an empty box. The actual parsing is left to Typed::money.
    static const QRegularExpression valor(QStringLiteral("[-+]?[0-9.,]*"));
    m_ui->EditValorRecebido->setValidator(
        new QRegularExpressionValidator(valor, m_ui->EditValorRecebido));
}

PainelValorRecebido::~PainelValorRecebido() = default;

void PainelValorRecebido::liga(Table &controle, Dialogs &dialogs, FormBinder &binder)
{
    m_controle = &controle;
    m_dialogs = &dialogs;
    binder.bind(m_ui->EditValorPagar, QStringLiteral("Valor"),
                BindOptions().asReadOnly().withDisplayMask(kMascara));
    onGuarded(m_ui->Bt_Finalizar, &QPushButton::clicked, this, dialogs,
              [this] { Bt_FinalizarClick(); });
    // The X button does the same as Sair.
    onGuarded(m_ui->BtnFecharReceber, &QPushButton::clicked, this, dialogs,
              [this] { Bt_FinalizarClick(); });
    onGuarded(m_ui->EditValorRecebido, &QLineEdit::returnPressed, this, dialogs,
              [this] { EditValorRecebidoEnter(); });
    onGuarded(m_ui->EditValorRecebido, &QLineEdit::textChanged, this, dialogs,
              [this](const QString &t) { EditValorRecebidoChange(t); });
    // The filter lets a focus-leaving key on the amount box trigger confereValor.
    m_ui->EditValorRecebido->installEventFilter(this);
}

void PainelValorRecebido::mostraSoma(const Money &soma)
{
    m_ui->EditValorTotal->setText(Formats::number(soma));
}

void PainelValorRecebido::abre()
{
    show();
    habilitaSaida();
}

void PainelValorRecebido::habilitaSaida()
{
    m_ui->Bt_Finalizar->setEnabled(true);
}

void PainelValorRecebido::focaValor()
{
    m_ui->EditValorRecebido->setFocus();
}

void PainelValorRecebido::Bt_FinalizarClick()
{
    // Setting the received text fires textChanged, which may write a change value. The change is
    // therefore reset after it, so it ends at 0,00.
    m_ui->EditValorRecebido->setText(QStringLiteral("0,00"));
    m_ui->EditTroco->setText(QStringLiteral("0,00"));
    hide();
}

void PainelValorRecebido::EditValorRecebidoChange(const QString &text)
{
    // An emptied box shows zero change without reading the order's value.
    if (text.isEmpty())
        m_ui->EditTroco->setText(QStringLiteral("0,00"));
    else
        Calcula_ReceberExecute();
}

void PainelValorRecebido::Calcula_ReceberExecute()
{
    // With no value to pay, the operator is told and the code falls through to reformat whatever
    // change text is already there.
    if (m_controle->isNull(QStringLiteral("Valor"))) {
        m_dialogs->message(QStringLiteral("Valor total à pagar não pode ser nulo!"), QString(),
                           Dialogs::Kind::Plain, window());
    } else {
        // No change is derived from an amount that cannot be read: Enter says why.
        const auto recebido = Typed::money(m_ui->EditValorRecebido->text());
        // For example, 50,00 received with a Valor of 42,50 shows a change of 7,50 in the mask. A
        // received amount that cannot be read leaves the change blank.
        m_ui->EditTroco->setText(
            recebido ? Formats::formatMoney(
                           *recebido.value - m_controle->money(QStringLiteral("Valor")), kMascara)
                     : QString());
        return;
    }
    // This is reached only when Valor is null. It just reformats a readable change text.
    if (const auto troco = Formats::parseMoney(m_ui->EditTroco->text()))
        m_ui->EditTroco->setText(Formats::formatMoney(*troco, kMascara));
}

bool PainelValorRecebido::confereValor()
{
    const auto lido = Typed::money(m_ui->EditValorRecebido->text());
    // A blank box is not an error. Only text that is present but cannot be read is refused.
    if (!lido && !lido.blank) {
        m_dialogs->error(QStringLiteral("Valor Recebido: %1").arg(lido.error), window());
        return false;
    }
    EditValorRecebidoChange(m_ui->EditValorRecebido->text());
    if (const auto recebido = Formats::parseMoney(m_ui->EditValorRecebido->text())) {
        // The blocker stops the reformatted text from firing textChanged and computing the change
        // a second time.
        const QSignalBlocker calado(m_ui->EditValorRecebido);
        m_ui->EditValorRecebido->setText(Formats::formatMoney(*recebido, kMascara));
    }
    return true;
}

void PainelValorRecebido::EditValorRecebidoEnter()
{
    // On failure the text is selected, so the next typing replaces it.
    if (!confereValor())
        m_ui->EditValorRecebido->selectAll();
    m_ui->EditValorRecebido->setFocus();
}

bool PainelValorRecebido::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving computes the change, and lets the focus go: the next scan belongs to the code
    // field, never to this amount.
    if (watched == m_ui->EditValorRecebido && KeyNavigation::operatorLeft(event) && isVisible())
        guarded(*m_dialogs, window(), [this] { confereValor(); });
    // The event is always passed on, so the focus leaves the box normally after the check.
    return QFrame::eventFilter(watched, event);
}
