/*
 * Shows and replaces the image stored in the Logo field of logo.db. mostraLogo redraws the picture
 * and sets m_imagem on each table event wired to it: scroll, reset, open, close, a field change or
 * a state change. Inserting first puts the table in edit mode, then reads the chosen file and
 * stores its bytes only after QImageReader decodes them. Gravar posts the row, and the new logo
 * takes effect after a restart. done asks mayLeave about unsaved changes before it closes the
 * table.
 */
#include "TF_LogoEmpresa.h"
#include "ui_TF_LogoEmpresa.h"

#include "AppContext.h"
#include "Fields.h"
#include "Guard.h"
#include "PendingChanges.h"
#include "Table.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPixmap>

namespace L = Fields::logo;

TF_LogoEmpresa::TF_LogoEmpresa(AppContext &ctx, QWidget *parent)
    : QDialog(parent, Qt::Tool), m_ctx(ctx), m_ui(std::make_unique<Ui::TF_LogoEmpresa>()),
      m_logo(std::make_unique<Table>(ctx.db, QStringLiteral("logo.db")))
{
    m_ui->setupUi(this);
    // A white palette with an auto-filled background paints the dialog white behind the logo.
    QPalette branco = palette();
    branco.setColor(QPalette::Window, Qt::white);
    setPalette(branco);
    setAutoFillBackground(true);

    m_logo->open();
    // Each of these DataSet signals redraws the logo, so the picture follows the table's current
    // row.
    for (auto sinal :
         {&DataSet::afterScroll, &DataSet::rowsReset, &DataSet::afterOpen, &DataSet::afterClose})
        connect(m_logo.get(), sinal, this, &TF_LogoEmpresa::mostraLogo);
    connect(m_logo.get(), &Table::fieldChanged, this, &TF_LogoEmpresa::mostraLogo);
    connect(m_logo.get(), &Table::stateChanged, this, [this] {
        mostraLogo();
        // Gravar is enabled only while the table is editing.
        m_ui->btnGravar->setEnabled(m_logo->isEditing());
    });
    mostraLogo();

    connect(m_ui->btnInserirLogo, &QPushButton::clicked, this,
            &TF_LogoEmpresa::btnInserirLogoClick);
    connect(m_ui->btnGravar, &QPushButton::clicked, this, &TF_LogoEmpresa::btnGravarClick);
    connect(m_ui->btnDeletarLogo, &QPushButton::clicked, this,
            &TF_LogoEmpresa::btnDeletarLogoClick);
}

TF_LogoEmpresa::~TF_LogoEmpresa() = default;

QString TF_LogoEmpresa::filtroImagens()
{
    return QStringLiteral("Imagens (*.bmp *.png *.jpg *.jpeg);;Bitmaps (*.bmp);;PNG (*.png);;"
                          "JPEG (*.jpg *.jpeg)");
}

bool TF_LogoEmpresa::executa(const std::function<void()> &acao)
{
    return guarded(m_ctx.dialogs, this, acao);
}

void TF_LogoEmpresa::mostraLogo()
{
    QImage imagem;
    const Table &t = *m_logo;
    // The field is read only when there is a stored row or one being edited. Otherwise the image
    // stays null and the label is cleared.
    if (t.isOpen() && (t.isEditing() || !t.isEmpty())) {
        const QVariant v = t.value(L::Logo);
        // A NULL field leaves the image null; bytes that fromData cannot decode also give a null
        // image.
        if (!v.isNull())
            imagem = QImage::fromData(v.toByteArray());
    }
    m_imagem = imagem;
    m_ui->DBImage1->setPixmap(QPixmap::fromImage(imagem));
}

void TF_LogoEmpresa::btnInserirLogoClick()
{
    // On an empty table this starts its only row.
    if (!executa([this] {
            // The table enters edit mode before the file dialog opens. If that fails, the click
            // does nothing more.
            if (!m_logo->isEditing())
                m_logo->edit();
        }))
        return;
    const QString arquivo =
        m_ctx.dialogs.openFile(QStringLiteral("Inserir Logo"), QString(), filtroImagens(), this);
    if (!arquivo.isEmpty()) {
        QString erro;
        QByteArray bytes;
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly)) {
            erro = f.errorString();
        } else {
            bytes = f.readAll();
            // The bytes already read are decoded, not the file on disk, so the check covers
            // exactly the data that gets stored.
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            QImageReader leitor(&buffer);
            // A file that cannot be decoded is rejected with the reader's error text.
            if (leitor.read().isNull())
                erro = leitor.errorString();
        }
        if (!erro.isEmpty())
            // The old logo stays: nothing is written.
            m_ctx.dialogs.error(QStringLiteral("Não foi possível carregar a imagem \"%1\": %2")
                                    .arg(QDir::toNativeSeparators(arquivo), erro),
                                this);
        else
            executa([&] { m_logo->setValue(L::Logo, bytes); });
    }
    // Gravar is enabled even after a cancelled dialog or a rejected file, because the first step
    // left the table in edit mode.
    m_ui->btnGravar->setEnabled(true);
}

void TF_LogoEmpresa::btnGravarClick()
{
    const bool ok = executa([this] {
        if (!m_logo->isEditing())
            m_logo->edit();
        m_logo->post();
    });
    // When the post fails, Gravar stays enabled and the restart message is not shown.
    if (!ok)
        return;
    m_ui->btnGravar->setEnabled(false);
    m_ctx.dialogs.message(
        QStringLiteral("Reinicie o programa Quilon Ordem de Serviço para que tenha efeito!"),
        QString(), Dialogs::Kind::Information, this);
}

void TF_LogoEmpresa::btnDeletarLogoClick()
{
    // There is a row to delete when one is stored or one is being inserted.
    const bool temLinha = !m_logo->isEmpty() || m_logo->state() == Table::State::Insert;
    if (temLinha && m_ctx.dialogs.question(QStringLiteral("DESEJA EXCLUIR ESTE REGISTRO?"),
                                           QStringLiteral("Exclusão"), this))
        // The whole row goes, the main window's background-picture path with it.
        executa([this] { m_logo->remove(); });
    // The insert button is enabled afterwards, whether or not a row was removed.
    m_ui->btnInserirLogo->setEnabled(true);
}

void TF_LogoEmpresa::done(int result)
{
    // When mayLeave refuses, the dialog and the table both stay open.
    if (!mayLeave(m_ctx.dialogs, this, {m_logo.get()}))
        return;
    m_logo->close();
    QDialog::done(result);
}
