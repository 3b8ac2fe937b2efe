/*
 * Builds one check box per permission entry, split between two group boxes, and keeps the boxes
 * keyed by field. The panel reads the stored values into the boxes and writes them back as "True"
 * or "False". It then applies them to the menu at once. Leaving the panel runs VerificaSuper,
 * which restores the menu that suits the logged-in user.
 */
#include "PainelPermissao.h"
#include "ui_PainelPermissao.h"

#include "AppContext.h"
#include "Guard.h"
#include "Permissions.h"
#include "SettingsRow.h"
#include "ShellMenu.h"
#include "Table.h"

#include <QCheckBox>
#include <QScopeGuard>

PainelPermissao::PainelPermissao(AppContext &ctx, ShellMenu &menu, QLabel *imagem, QWidget *parent)
    : QFrame(parent), m_ctx(ctx), m_menu(menu), m_ui(std::make_unique<Ui::PainelPermissao>()),
      m_imagem(imagem)
{
    m_ui->setupUi(this);
    QFont f = m_ui->TituloPermissao->font();
    f.setPointSizeF(f.pointSizeF() * 1.3);
    m_ui->TituloPermissao->setFont(f);
    for (const Permissions::Entry &e : Permissions::entries()) {
        const bool permitir = e.group == Permissions::Group::Permitir;
        // Entries of the Permitir group go to GroupBox1, all others to GroupBox2.
        QGroupBox *grupo = permitir ? m_ui->GroupBox1 : m_ui->GroupBox2;
        auto *layout = static_cast<QVBoxLayout *>(grupo->layout());
        auto *c = new QCheckBox(e.caption, grupo);
        c->setObjectName(QStringLiteral("CheckBox") + e.field);
        layout->insertWidget(layout->count() - 1, c); // above the closing stretch
        m_checks.insert(e.field, c);
    }
    m_tbCheckBox = std::make_unique<Table>(ctx.db, QStringLiteral("Checkbox.db"));
    connect(m_ui->BtnSalvarTestar, &QPushButton::clicked, this,
            &PainelPermissao::BtnSalvarTestarClick);
    connect(m_ui->BtnSairPermissao, &QPushButton::clicked, this,
            &PainelPermissao::BtnSairPermissaoClick);
    hide();
}

PainelPermissao::~PainelPermissao() = default;

void PainelPermissao::abrirTabela()
{
    if (!m_tbCheckBox->isOpen())
        guarded(m_ctx.dialogs, window(), [this] { m_tbCheckBox->open(); });
}

void PainelPermissao::VerificaSuper()
{
    const bool supervisor = m_ctx.session.isSupervisor();
    // Stored permissions are applied only for non-supervisors. The loop after this sets the
    // supervisor-only entries, and for a supervisor it opens every permission-gated entry whatever
    // is stored.
    if (!supervisor)
        VerificaPermissao();
    for (const ShellEntry &e : ShellMenu::entries()) {
        const QString nome = QLatin1String(e.name);
        if (e.gate.who == ShellGate::Supervisor) {
            m_menu.setGranted(nome, e.gate.effect, supervisor);
        } else if (supervisor && e.gate.who == ShellGate::Permission) {
            m_menu.setShown(nome, true);
            m_menu.setEnabled(nome, true);
        }
    }
}

void PainelPermissao::VerificaPermissao()
{
    QHash<QString, QString> valores;
    // If the row cannot be read, the menu keeps its current state.
    if (!guarded(m_ctx.dialogs, window(), [&] { valores = Permissions::read(m_ctx.db); }))
        return;
    for (const Permissions::Entry &e : Permissions::entries())
        m_menu.setGranted(e.control, e.effect, Permissions::granted(valores.value(e.field)));
}

void PainelPermissao::mostrar()
{
    QHash<QString, QString> valores;
    if (!guarded(m_ctx.dialogs, window(), [&] { valores = Permissions::read(m_ctx.db); }))
        return;
    // A blank field grants the permission, so it shows ticked.
    for (auto it = m_checks.constBegin(); it != m_checks.constEnd(); ++it)
        it.value()->setChecked(Permissions::granted(valores.value(it.key())));
    m_imagem->hide();
    show();
    raise();
}

void PainelPermissao::BtnSalvarTestarClick()
{
    Table &t = *m_tbCheckBox;
    const bool gravado = guarded(m_ctx.dialogs, window(), [&] {
        // A post that fails leaves the row as it was before the error is shown.
        auto desfaz = qScopeGuard([&t] { t.cancel(); });
        editarUnica(t);
        for (auto it = m_checks.constBegin(); it != m_checks.constEnd(); ++it)
            t.setValue(it.key(),
                       it.value()->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
        t.post();
        desfaz.dismiss();
    });
    // Applying the saved values shows their effect on the menu; BtnSairPermissaoClick later
    // restores the supervisor's full menu through VerificaSuper.
    if (gravado)
        VerificaPermissao();
}

void PainelPermissao::BtnSairPermissaoClick()
{
    hide();
    m_imagem->show();
    VerificaSuper();
}
