#pragma once

#include "Database.h"

#include <QDialog>

#include <memory>

struct AppContext;

namespace Ui
{
class TFMigrar;
}

// "Migrar Banco de Dados": copies the store in use to the PostgreSQL server of the settings
// or to an SQLite folder (StoreMove), asking before it replaces a target that holds rows,
// with the progress of each table and a summary. The program keeps the store it has open;
// the settings change only when the operator asks ("Passar a usar o banco copiado").
class TFMigrar : public QDialog
{
    Q_OBJECT
public:
    explicit TFMigrar(AppContext &context, QWidget *parent = nullptr);
    ~TFMigrar() override;

    bool working() const { return m_working; }

public slots:
    void BtCopiarClick();

protected:
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

private:
    DatabaseOptions current() const;
    void setWorking(bool on);
    void destinoMudou();
    void failed(const QString &why);

    std::unique_ptr<Ui::TFMigrar> ui;
    AppContext &m_context;
    bool m_working = false;
};
