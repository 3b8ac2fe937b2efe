/*
 * Searches the map service either by city, state and street or by postal code, and shows the
 * result in the browser installed into PainelNavegador. Each search rebuilds the base from the
 * current settings, so a changed host applies to the next click. The URL is stored in m_ultimo
 * before abreUltimo loads it.
 */
#include "TF_GoMaps.h"
#include "ui_TF_GoMaps.h"

#include "AppContext.h"
#include "CaseForcing.h"
#include "EnderecosWeb.h"
#include "KeyNavigation.h"

#include <QLineEdit>
#include <QVBoxLayout>

TF_GoMaps::TF_GoMaps(AppContext &ctx, QWidget *parent, const BrowserFactory &navegador)
    : QDialog(parent), m_ctx(ctx), m_ui(std::make_unique<Ui::TF_GoMaps>())
{
    m_ui->setupUi(this);
    // The browser is installed into PainelNavegador first, so m_navegador exists before any search
    // can run.
    m_navegador = EmbeddedBrowser::install(m_ui->PainelNavegador, navegador);

    forceUpperCase(m_ui->EditCidade);
    forceUpperCase(m_ui->EditRua);
    m_ui->ComboEstado->addItems(estados());
    forceUpperCase(m_ui->ComboEstado->lineEdit());
    // No state is selected at start: the index is -1 and the text is semEstado, which
    // BtnBuscarClick treats as a missing state.
    m_ui->ComboEstado->setCurrentIndex(-1);
    m_ui->ComboEstado->setEditText(semEstado());
    m_ui->EditCEP->setEditMask(QStringLiteral("00000\\-999;1;_"));

    KeyNavigation::install(this);
    connect(m_ui->BtnBuscar, &QPushButton::clicked, this, &TF_GoMaps::BtnBuscarClick);
    connect(m_ui->BtnBuscarCEP, &QPushButton::clicked, this, &TF_GoMaps::BtnBuscarCEPClick);
}

TF_GoMaps::~TF_GoMaps() = default;

QStringList TF_GoMaps::estados()
{
    return {QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AM"), QStringLiteral("AP"),
            QStringLiteral("BA"), QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"),
            QStringLiteral("GO"), QStringLiteral("MA"), QStringLiteral("MG"), QStringLiteral("MS"),
            QStringLiteral("MT"), QStringLiteral("PA"), QStringLiteral("PB"), QStringLiteral("PE"),
            QStringLiteral("PI"), QStringLiteral("PR"), QStringLiteral("RJ"), QStringLiteral("RN"),
            QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("RS"), QStringLiteral("SC"),
            QStringLiteral("SE"), QStringLiteral("SP"), QStringLiteral("TO")};
}

void TF_GoMaps::BtnBuscarClick()
{
    const QString cidade = m_ui->EditCidade->text();
    const QString estado = m_ui->ComboEstado->currentText();
    const QString rua = m_ui->EditRua->text();
    // All three fields are required. When one is missing the warning is shown, m_ultimo keeps the
    // previous search, and abreUltimo loads that search again.
    if (cidade.isEmpty() || estado == semEstado() || rua.isEmpty())
        m_ctx.dialogs.information(avisoCampos(), QString(), this);
    else
        m_ultimo = EnderecosWeb::mapa(EnderecosWeb::baseDosMapas(m_ctx.settings),
                                      EnderecosWeb::textoDaBusca(cidade, estado, rua));
    abreUltimo();
}

void TF_GoMaps::BtnBuscarCEPClick()
{
    // The postal code goes in as the edit shows it, as the q value, with no check that it is
    // complete; the other three fields are not used.
    m_ultimo = EnderecosWeb::mapa(EnderecosWeb::baseDosMapas(m_ctx.settings),
                                  m_ui->EditCEP->maskedText());
    abreUltimo();
}

void TF_GoMaps::abreUltimo()
{
    // Before the first search there is nothing to show: the browser stays blank.
    if (!m_ultimo.isEmpty())
        m_navegador->load(m_ultimo);
}
