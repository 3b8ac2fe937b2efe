/*
 * A dialog that picks a salesperson and a period, then previews the commission report. Text typed
 * in the combo runs ComboVendedorChange, which keeps the first tbtecnicos row in ByCodigo order
 * whose Nome_OS begins with that text. Opening the list rereads the table and matches again.
 * BtnVisualizarClick checks the choice and both dates, opens the per-day query in m_vendas,
 * computes the commission and previews the report. done closes both data sets.
 */
#include "TFCalculoComissao.h"
#include "ui_TFCalculoComissao.h"

#include "AppContext.h"
#include "CaseForcing.h"
#include "ComissaoRelatorio.h"
#include "ComissaoStore.h"
#include "Fields.h"
#include "Formats.h"
#include "Guard.h"
#include "KeyNavigation.h"
#include "Query.h"
#include "Report.h"
#include "Table.h"
#include "Typed.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace T = Fields::tbtecnicos;

TFCalculoComissao::TFCalculoComissao(AppContext &ctx, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_ui(std::make_unique<Ui::TFCalculoComissao>()),
      m_tecnicos(std::make_unique<Table>(ctx.db, QStringLiteral("tbtecnicos.db"))),
      m_vendas(std::make_unique<Query>(ctx.db))
{
    m_ui->setupUi(this);
    // The text typed is the prefix looked for, not a name completed by the list.
    m_ui->ComboVendedor->setCompleter(nullptr);
    forceUpperCase(m_ui->ComboVendedor->lineEdit());
    for (MaskedEdit *e : {m_ui->MaskEdit1, m_ui->MaskEdit2})
        e->setEditMask(QStringLiteral("!99/99/0000;1;_"));
    // The filter below watches for the list being opened.
    m_ui->ComboVendedor->installEventFilter(this);

    connect(m_ui->ComboVendedor, &QComboBox::editTextChanged, this, [this](const QString &texto) {
        // guarded reports the store's errors in a dialog instead of letting them leave the slot.
        guarded(m_ctx.dialogs, this, [&] { ComboVendedorChange(texto); });
    });
    connect(m_ui->BtnVisualizar, &QPushButton::clicked, this,
            &TFCalculoComissao::BtnVisualizarClick);
    KeyNavigation *keys = KeyNavigation::install(this);
    KeyNavigation::windowIgnores(this);
    // Enter in the second date runs the report directly.
    keys->onEnter(m_ui->MaskEdit2, [this] {
        BtnVisualizarClick();
        return true;
    });

    // Both ends of the period start at today.
    const QString hoje = Formats::date(ctx.clock.today());
    m_ui->MaskEdit1->setStoredText(hoje);
    m_ui->MaskEdit2->setStoredText(hoje);
    guarded(m_ctx.dialogs, this, [this] {
        m_tecnicos->open();
        // ByCodigo sets the order of the scan in ComboVendedorChange, so "first" means lowest
        // code.
        m_tecnicos->setIndexName(QStringLiteral("ByCodigo"));
        preencheLista();
        // An empty prefix matches every name, so the first salesperson, if any, becomes the
        // choice.
        m_ui->ComboVendedor->setEditText(QString());
        ComboVendedorChange(QString());
    });
}

TFCalculoComissao::~TFCalculoComissao() = default;

void TFCalculoComissao::preencheLista()
{
    const QString texto = m_ui->ComboVendedor->currentText();
    // Without the blocker, clear, addItem and setEditText would each fire editTextChanged and
    // rerun the match mid-fill. The typed text is put back afterwards.
    const QSignalBlocker calado(m_ui->ComboVendedor);
    m_ui->ComboVendedor->clear();
    for (int i = 0; i < m_tecnicos->recordCount(); ++i)
        m_ui->ComboVendedor->addItem(m_tecnicos->valueAt(i, T::Nome_OS).toString());
    m_ui->ComboVendedor->setEditText(texto);
}

void TFCalculoComissao::ComboVendedorChange(const QString &texto)
{
    // Like a locate: when no name begins with the text, the salesperson found last stays,
    // and the report refuses to run on a name the operator did not type.
    m_achou = false;
    for (int i = 0; i < m_tecnicos->recordCount(); ++i) {
        const QString nomeOS = m_tecnicos->valueAt(i, T::Nome_OS).toString();
        if (!nomeOS.startsWith(texto, Qt::CaseInsensitive))
            continue;
        m_achou = true;
        m_nomeOS = nomeOS;
        m_nome = m_tecnicos->valueAt(i, T::Nome).toString();
        // Kept as a QVariant so a missing percentage stays null.
        m_comissao = m_tecnicos->valueAt(i, T::Comissao);
        return;
    }
}

void TFCalculoComissao::BtnVisualizarClick()
{
    guarded(m_ctx.dialogs, this, [this] {
        if (!m_achou) {
            const QString texto = m_ui->ComboVendedor->currentText();
            // An empty text means no name matched even the empty prefix, so the table has no
            // salesperson.
            m_ctx.dialogs.message(
                texto.isEmpty() ? QStringLiteral("Nenhum vendedor cadastrado.")
                                : QStringLiteral("Nenhum vendedor com o nome \"%1\".").arg(texto),
                QString(), Dialogs::Kind::Warning, this);
            return;
        }
        const auto de = Typed::date(m_ui->MaskEdit1->maskedText());
        const auto ate = Typed::date(m_ui->MaskEdit2->maskedText());
        // A blank date cancels without a message.
        if (de.blank || ate.blank)
            return;
        // The dates are checked in order, and the first invalid one shows its own error.
        for (const auto *lido : {&de, &ate}) {
            if (!lido->ok()) {
                m_ctx.dialogs.error(lido->error, this);
                return;
            }
        }
        // A salesperson without a percentage earns nothing on these sales.
        const double percentual = m_comissao.isNull() ? 0.0 : m_comissao.toDouble();
        // The query must be open before total reads its rows.
        ComissaoStore::vendasPorDia(*m_vendas, m_nomeOS, *de.value, *ate.value);
        ComissaoRelatorio::Textos textos;
        // The report shows the dates as typed, not reformatted.
        textos.de = m_ui->MaskEdit1->maskedText();
        textos.ate = m_ui->MaskEdit2->maskedText();
        textos.nome = m_nome;
        textos.comissao = ComissaoStore::comissao(ComissaoStore::total(*m_vendas), percentual);
        // The report lives only to the end of this statement; preview runs before it is destroyed.
        ComissaoRelatorio::relatorio(*m_vendas, textos)->preview(m_ctx, this);
    });
}

bool TFCalculoComissao::eventFilter(QObject *watched, QEvent *event)
{
    // Opening the list (its arrow, F4, Alt+Down) reads the names again.
    bool abre = false;
    if (watched == m_ui->ComboVendedor && event->type() == QEvent::MouseButtonPress)
        abre = true;
    if (watched == m_ui->ComboVendedor && event->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(event);
        // F4, or Alt with Down or Up, opens the list; any other key leaves abre false.
        abre = k->key() == Qt::Key_F4 || ((k->key() == Qt::Key_Down || k->key() == Qt::Key_Up) &&
                                          k->modifiers() & Qt::AltModifier);
    }
    if (abre)
        guarded(m_ctx.dialogs, this, [this] {
            // Reread so a salesperson added meanwhile appears, then match the current text again.
            m_tecnicos->refresh();
            preencheLista();
            ComboVendedorChange(m_ui->ComboVendedor->currentText());
        });
    // The event is not consumed, so the list still opens.
    return QDialog::eventFilter(watched, event);
}

void TFCalculoComissao::done(int result)
{
    // Both data sets are closed before the dialog finishes.
    m_vendas->close();
    m_tecnicos->close();
    QDialog::done(result);
}
