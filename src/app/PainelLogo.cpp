/*
 * Keeps the path of the main window's background picture in the first row of logo.db and shows
 * that picture in the work-area label. The panel stays hidden until mostrar fills its field from
 * the table. Choosing a file writes the path and shows the picture at once, while the save button
 * writes whatever path was typed. Table errors go through guarded, and a picture that cannot be
 * loaded is reported in an error box.
 */
#include "PainelLogo.h"
#include "ui_PainelLogo.h"

#include "AppContext.h"
#include "Guard.h"
#include "SettingsRow.h"
#include "Table.h"

#include <QImageReader>
#include <QScopeGuard>

PainelLogo::PainelLogo(AppContext &ctx, QLabel *imagem, QWidget *parent)
    : QFrame(parent), m_ctx(ctx), m_ui(std::make_unique<Ui::PainelLogo>()), m_imagem(imagem)
{
    m_ui->setupUi(this);
    m_dadosImagen = std::make_unique<Table>(ctx.db, QStringLiteral("logo.db"));
    connect(m_ui->Button2, &QPushButton::clicked, this, &PainelLogo::Button2Click);
    connect(m_ui->SpeedButton10, &QPushButton::clicked, this, &PainelLogo::SpeedButton10Click);
    hide();
}

PainelLogo::~PainelLogo() = default;

void PainelLogo::abrirTabela()
{
    if (!m_dadosImagen->isOpen())
        guarded(m_ctx.dialogs, window(), [this] { m_dadosImagen->open(); });
}

void PainelLogo::carregarFundo()
{
    QString caminho;
    const bool lido = guarded(m_ctx.dialogs, window(), [&] {
        if (m_dadosImagen->isOpen() && !m_dadosImagen->isEmpty()) {
            m_dadosImagen->first();
            caminho = m_dadosImagen->value(QStringLiteral("LogoCaminho")).toString().trimmed();
        }
    });
    // An empty table, a failed read or a blank path leaves the current picture as it is.
    if (lido && !caminho.isEmpty())
        mostrarArquivo(caminho);
}

void PainelLogo::mostrarArquivo(const QString &caminho)
{
    QImageReader reader(caminho);
    const QImage image = reader.read();
    if (image.isNull()) {
        m_ctx.dialogs.error(QStringLiteral("Não foi possível carregar a imagem \"%1\": %2")
                                .arg(caminho, reader.errorString()),
                            window());
        return;
    }
    mostrarImagem(image);
}

void PainelLogo::mostrarImagem(const QImage &image)
{
    QPixmap pm = QPixmap::fromImage(image);
    // Centred as it is; a picture larger than the work area is shrunk to fit.
    const QSize area = m_imagem->parentWidget()->size() - QSize(32, 32);
    if (area.isValid() && (pm.width() > area.width() || pm.height() > area.height()))
        pm = pm.scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_imagem->setPixmap(pm);
}

void PainelLogo::mostrar()
{
    const bool lido = guarded(m_ctx.dialogs, window(), [this] {
        if (!m_dadosImagen->isOpen())
            m_dadosImagen->open();
        m_dadosImagen->first();
        m_ui->DBEdit1->setText(
            m_dadosImagen->isEmpty()
                ? QString()
                : m_dadosImagen->value(QStringLiteral("LogoCaminho")).toString());
    });
    // The panel is shown only when the table could be read.
    if (!lido)
        return;
    show();
    raise();
}

void PainelLogo::Button2Click()
{
    const QString arquivo = m_ctx.dialogs.openFile(
        QStringLiteral("Alterar Logo Tela Inicial"), QString(),
        QStringLiteral("Imagens (*.jpg *.jpeg *.bmp);;JPEG (*.jpg *.jpeg);;Bitmap (*.bmp)"),
        window());
    // A cancelled file dialog returns an empty name and changes nothing.
    if (arquivo.isEmpty())
        return;
    const bool gravado = guarded(m_ctx.dialogs, window(), [&] {
        editarUnica(*m_dadosImagen);
        m_dadosImagen->setValue(QStringLiteral("LogoCaminho"), arquivo);
        m_dadosImagen->post();
    });
    // The field and the picture change only after the path was posted.
    if (!gravado)
        return;
    m_ui->DBEdit1->setText(arquivo);
    mostrarArquivo(arquivo);
}

void PainelLogo::SpeedButton10Click()
{
    // The panel hides before saving, and the saved path is not loaded into the picture here.
    hide();
    guarded(m_ctx.dialogs, window(), [this] {
        // A post that fails leaves the row as it was before the error is shown.
        auto desfaz = qScopeGuard([this] { m_dadosImagen->cancel(); });
        editarUnica(*m_dadosImagen);
        m_dadosImagen->setValue(QStringLiteral("LogoCaminho"), m_ui->DBEdit1->text().trimmed());
        m_dadosImagen->post();
        desfaz.dismiss();
    });
}
