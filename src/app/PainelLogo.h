#pragma once

#include <QFrame>

#include <memory>

struct AppContext;
class QImage;
class QLabel;
class Table;
namespace Ui
{
class PainelLogo;
}

// The main window's background picture: loaded from the path in logo.db (Dados_Imagen) after
// the first login, and chosen or typed in this panel (Panel5, "Logo Tela Inicial").
class PainelLogo : public QFrame
{
    Q_OBJECT
public:
    // `imagem` is the work area's picture (Image1).
    PainelLogo(AppContext &ctx, QLabel *imagem, QWidget *parent = nullptr);
    ~PainelLogo() override;

    void abrirTabela();
    // The picture the store names, if any.
    void carregarFundo();
    // Shows the panel with the stored path.
    void mostrar();

    void Button2Click();       // "Alterar Logo Tela Inicial..."
    void SpeedButton10Click(); // "Salvar e Fechar ..."

private:
    // Shows a picture file, or the loader's error in the standard error box.
    void mostrarArquivo(const QString &caminho);
    void mostrarImagem(const QImage &image);

    AppContext &m_ctx;
    std::unique_ptr<Ui::PainelLogo> m_ui;
    QLabel *m_imagem;
    std::unique_ptr<Table> m_dadosImagen; // Dados_Imagen
};
