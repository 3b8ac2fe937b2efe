#include "TFormConfig.h"
#include "ui_TFormConfig.h"

#include "AppContext.h"
#include "Dialogs.h"
#include "KeyNavigation.h"
#include "PaginaDeCodigo.h"
#include "SaidaNaoFiscal.h"

#include <QCloseEvent>
#include <QValidator>

namespace
{

// The port is typed in upper case, as Windows names it ("LPT1"); a path keeps its case,
// which this system tells apart ("/dev/usb/lp0").
class PortaValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        fixup(input);
        return Acceptable;
    }
    void fixup(QString &input) const override
    {
        if (!input.trimmed().startsWith(u'/'))
            input = input.toUpper();
    }
};

} // namespace

TFormConfig::TFormConfig(AppContext &ctx, QWidget *parent, Filas filas)
    : QDialog(parent), m_ctx(ctx), m_ui(std::make_unique<Ui::TFormConfig>()),
      m_filas(filas ? std::move(filas) : [] { return SaidaNaoFiscal::filas(); }),
      m_arquivo(ConfigIni::pathFor(ctx.programFolder))
{
    m_ui->setupUi(this);
    setFixedSize(size());
    m_ui->PageControl1->setCurrentIndex(0);
    m_ui->PageControl2->setCurrentIndex(0);
    m_ui->EditPorta->setValidator(new PortaValidator(m_ui->EditPorta));
    m_ui->ComboCodePage->addItems(PaginaDeCodigo::nomes());
    m_ui->ComboFilas->setPlaceholderText(QStringLiteral("Nenhuma fila encontrada"));

    mostra(ConfigIni::read(m_arquivo, ConfigIni::windowDefaults()));
    // What the entries show once filled (a port typed in upper case, a page the receipt knows).
    m_gravado = valores();

    KeyNavigation::install(this);
    // A stray Esc does not drop what was typed.
    KeyNavigation::windowIgnores(this);
    connect(m_ui->btnGravar, &QPushButton::clicked, this, &TFormConfig::btnGravarClick);
    connect(m_ui->ComboFilas, &QComboBox::activated, this,
            [this](int i) { m_ui->EditPorta->setText(m_ui->ComboFilas->itemText(i)); });
}

TFormConfig::~TFormConfig() = default;

void TFormConfig::mostra(const ConfigIni &c)
{
    m_ui->EditNome->setText(c.nome);
    m_ui->EditEndereco->setText(c.endereco);
    m_ui->EditBairro->setText(c.bairro);
    m_ui->EditCidade->setText(c.cidade);
    m_ui->EditTelefone->setText(c.telefone);
    m_ui->EditCnpj->setText(c.cnpj);
    m_ui->EditIE->setText(c.ie);
    m_ui->EditPorta->setText(c.naoFiscal);
    // A page the receipt does not know prints as the default one: the box shows that.
    const auto pagina =
        PaginaDeCodigo::porNome(c.codePage).value_or(PaginaDeCodigo::Pagina::Windows1252);
    m_ui->ComboCodePage->setCurrentIndex(int(pagina));
}

ConfigIni TFormConfig::valores() const
{
    ConfigIni c;
    c.nome = m_ui->EditNome->text();
    c.endereco = m_ui->EditEndereco->text();
    c.bairro = m_ui->EditBairro->text();
    c.cidade = m_ui->EditCidade->text();
    c.telefone = m_ui->EditTelefone->text();
    c.naoFiscal = m_ui->EditPorta->text().trimmed();
    c.cnpj = m_ui->EditCnpj->text();
    c.ie = m_ui->EditIE->text();
    c.codePage = m_ui->ComboCodePage->currentText();
    return c;
}

void TFormConfig::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    listaFilas();
}

void TFormConfig::listaFilas()
{
    const QStringList filas = m_filas();
    m_ui->ComboFilas->clear();
    m_ui->ComboFilas->addItems(filas);
    // The entry is upper case; the service takes a queue's name in any case.
    m_ui->ComboFilas->setCurrentIndex(
        m_ui->ComboFilas->findText(m_ui->EditPorta->text(), Qt::MatchFixedString));
    m_ui->ComboFilas->setEnabled(!filas.isEmpty());
}

void TFormConfig::btnGravarClick()
{
    grava();
}

bool TFormConfig::grava()
{
    QString erro;
    const ConfigIni v = valores();
    if (!v.write(m_arquivo, &erro)) {
        m_ctx.dialogs.error(QStringLiteral("Não foi possível gravar %1: %2").arg(m_arquivo, erro),
                            this);
        return false;
    }
    m_gravado = v;
    return true;
}

void TFormConfig::closeEvent(QCloseEvent *event)
{
    if (valores() == m_gravado)
        return QDialog::closeEvent(event);
    switch (m_ctx.dialogs.yesNoCancel(QStringLiteral("Deseja salvar as alterações?"),
                                      QStringLiteral("Confirmação"), this)) {
    case Dialogs::Answer::Yes:
        if (grava())
            return QDialog::closeEvent(event);
        break;
    case Dialogs::Answer::No:
        return QDialog::closeEvent(event);
    case Dialogs::Answer::Cancel:
        break;
    }
    event->ignore();
}
