#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

struct AppContext;
class QLabel;
class QTimer;

// The splash window and the process's main window: closing it ends the program. Its timer
// starts the main window 1.5 seconds after start.
class TFormInicial : public QWidget
{
    Q_OBJECT
public:
    // Builds the main window when the timer fires; the splash shows it and closes itself when
    // it goes away.
    using MainWindowFactory = std::function<QWidget *()>;

    explicit TFormInicial(AppContext &ctx, QWidget *parent = nullptr);

    void setMainWindowFactory(MainWindowFactory factory) { m_factory = std::move(factory); }
    QTimer *timer1() const { return m_timer1; }
    QWidget *mainWindow() const { return m_main; }

    void FormCreate();
    void CriarDir();
    void Timer1Timer();

    static QString privFolder(const QString &programFolder);

Q_SIGNALS:
    void encerrado();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    AppContext &m_ctx;
    QTimer *m_timer1;
    MainWindowFactory m_factory;
    QPointer<QWidget> m_main;
};
