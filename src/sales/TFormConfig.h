#pragma once

#include "ConfigIni.h"

#include <QDialog>

#include <functional>
#include <memory>

struct AppContext;
namespace Ui
{
class TFormConfig;
}

// The printer configuration window ("Impressora Não Fiscal"): the company header of the text
// receipt and where the receipt goes, kept in CONFIG.INI. "Gravar" writes every key and leaves
// the window open; the receipt takes the new values at the next start.
class TFormConfig : public QDialog
{
    Q_OBJECT
public:
    // The print service's queues offered beside the free text of the port.
    using Filas = std::function<QStringList()>;

    explicit TFormConfig(AppContext &ctx, QWidget *parent = nullptr, Filas filas = {});
    ~TFormConfig() override;

    // Where "Gravar" writes (ConfigIni::pathFor the program's folder).
    QString arquivo() const { return m_arquivo; }
    // What the entries hold now.
    ConfigIni valores() const;

    void btnGravarClick();

protected:
    void showEvent(QShowEvent *event) override;
    // Closing with entries not yet written asks whether to write them.
    void closeEvent(QCloseEvent *event) override;

private:
    void mostra(const ConfigIni &c);
    void listaFilas();
    bool grava();

    AppContext &m_ctx;
    std::unique_ptr<Ui::TFormConfig> m_ui;
    Filas m_filas;
    QString m_arquivo;
    ConfigIni m_gravado; // what the file holds, as last read or written
};
