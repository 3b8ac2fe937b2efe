/*
 * Binds the delivery panel's fields to the order through the window's binder. The save button is
 * passed on as the sairSalvar signal, and the close button only hides the panel without saving
 * anything itself.
 */
#include "PainelEndereco.h"
#include "ui_PainelEndereco.h"

#include "Binders.h"
#include "Fields.h"

PainelEndereco::PainelEndereco(QWidget *parent)
    : QGroupBox(parent), m_ui(std::make_unique<Ui::PainelEndereco>())
{
    m_ui->setupUi(this);
    connect(m_ui->BtnSairSalvar, &QPushButton::clicked, this, &PainelEndereco::sairSalvar);
    connect(m_ui->BtnFecharEndereco, &QPushButton::clicked, this, &QWidget::hide);
}

PainelEndereco::~PainelEndereco() = default;

void PainelEndereco::liga(FormBinder &binder)
{
    // Phones, district and UF are read-only here, while address, city and notes are turned to
    // upper case as they are typed.
    binder.bind(m_ui->DBEditFone, QStringLiteral("FONE"), BindOptions().asReadOnly());
    binder.bind(m_ui->DBEditCelular, QStringLiteral("Celular"), BindOptions().asReadOnly());
    binder.bind(m_ui->DBEditEndereco, QStringLiteral("Endereco"), BindOptions().upper());
    binder.bind(m_ui->DBEditBairro, Fields::tbControle::CARRO, BindOptions().asReadOnly());
    binder.bind(m_ui->DBEditCidade, QStringLiteral("Cidade"), BindOptions().upper());
    binder.bind(m_ui->DBEditUfEntrega, QStringLiteral("Uf"), BindOptions().asReadOnly());
    binder.bind(m_ui->DBEditObs, QStringLiteral("Negociação"), BindOptions().upper());
    binder.bind(m_ui->DBEditDatevento, QStringLiteral("Datevento"));
    // The hour has an edit mask of two digit groups around a colon.
    binder.bind(m_ui->DBEditHora, QStringLiteral("Horadaentrega"),
                BindOptions().withEditMask(QStringLiteral("!90:00;1;_")));
    // The validity field shares the Datevento field with the event-date field, so both show the
    // same value.
    binder.bind(m_ui->DBEditValidade, QStringLiteral("Datevento"));
}

QList<QObject *> PainelEndereco::campos() const
{
    return {m_ui->DBEditFone,   m_ui->DBEditCelular,   m_ui->DBEditEndereco, m_ui->DBEditBairro,
            m_ui->DBEditCidade, m_ui->DBEditUfEntrega, m_ui->DBEditObs,      m_ui->DBEditDatevento,
            m_ui->DBEditHora,   m_ui->DBEditValidade};
}
