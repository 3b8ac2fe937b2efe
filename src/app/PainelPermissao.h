#pragma once

#include <QFrame>
#include <QHash>

#include <memory>

struct AppContext;
class QCheckBox;
class QLabel;
class ShellMenu;
class Table;
namespace Ui
{
class PainelPermissao;
}

// The permissions of the secondary users: applied to the main window's buttons and menus
// after each login (VerificaSuper, VerificaPermissao), and set by the supervisor in this panel
// (Pan_premissao, "Permissão de Acesso"), one check box per field of Checkbox.db.
class PainelPermissao : public QFrame
{
    Q_OBJECT
public:
    // `imagem` is the work area's picture, which the panel covers while it is open.
    PainelPermissao(AppContext &ctx, ShellMenu &menu, QLabel *imagem, QWidget *parent = nullptr);
    ~PainelPermissao() override;

    void abrirTabela();
    // Reads the stored permissions into the boxes and shows the panel.
    void mostrar();

    // The supervisor gets every entry; anyone else the stored permissions.
    void VerificaSuper();
    void VerificaPermissao();
    void BtnSalvarTestarClick();  // "Salvar / Testar"
    void BtnSairPermissaoClick(); // "Sair"

private:
    AppContext &m_ctx;
    ShellMenu &m_menu;
    std::unique_ptr<Ui::PainelPermissao> m_ui;
    QLabel *m_imagem;
    std::unique_ptr<Table> m_tbCheckBox; // Tb_CheckBox
    QHash<QString, QCheckBox *> m_checks;
};
