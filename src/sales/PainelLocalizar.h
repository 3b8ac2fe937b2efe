#pragma once

#include <QGroupBox>

#include <memory>

class Dialogs;
class Table;
namespace Ui
{
class PainelLocalizar;
}

// The search panel of the sales window ("Localizar"): moves the order view to the nearest
// customer name or order number as they are typed, or filters it by progress. The filter
// may stay when the panel closes.
class PainelLocalizar : public QGroupBox
{
    Q_OBJECT
public:
    explicit PainelLocalizar(QWidget *parent = nullptr);
    ~PainelLocalizar() override;

    // The order view the panel moves, and the window's boxes.
    void liga(Table &controle, Dialogs &dialogs);

private:
    void modoLocalizar(int modo);
    void EditLocClienteChange(const QString &text);
    void EditLocNumeroChange(const QString &text);
    void ComboLocAndamentoChange(int index);
    void BtnSairLocalizarClick();

    std::unique_ptr<Ui::PainelLocalizar> m_ui;
    Table *m_controle = nullptr;
    Dialogs *m_dialogs = nullptr;
};
