/*
 * Frameless splash window that builds the main window. The constructor lays out the picture and
 * "AGUARDE CARREGANDO..." and starts a 1.5-second timer. FormCreate sets the date format and makes
 * the Priv folder. When the timer fires, the window returned by m_factory is shown maximised. From
 * then on the two windows close together: the main window's destruction closes the splash, and
 * closing the splash closes the main window and emits encerrado.
 */
#include "TFormInicial.h"

#include "AppContext.h"
#include "AppIcons.h"
#include "DateFormat.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

TFormInicial::TFormInicial(AppContext &ctx, QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Window), m_ctx(ctx), m_timer1(new QTimer(this))
{
    setObjectName(QStringLiteral("TFormInicial"));
    // Fixed size; the children below are placed at absolute positions within it.
    setFixedSize(362, 233);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setGeometry(8, 8, 353, 177);
    // Drawn at the label's size; setScaledContents stretches it if the label is resized.
    picture->setPixmap(AppIcons::splashPicture(picture->size()));
    picture->setScaledContents(true);

    auto *aguarde = new QLabel(QStringLiteral("AGUARDE CARREGANDO..."), this);
    aguarde->setObjectName(QStringLiteral("Label1"));
    QFont f = aguarde->font();
    f.setBold(true);
    f.setItalic(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    aguarde->setFont(f);
    aguarde->setAlignment(Qt::AlignCenter);
    aguarde->setGeometry(8, 190, 353, 36);

    m_timer1->setObjectName(QStringLiteral("Timer1"));
    // Delay that lets the splash be painted before the main window is built.
    m_timer1->setInterval(1500);
    connect(m_timer1, &QTimer::timeout, this, &TFormInicial::Timer1Timer);
    m_timer1->start();

    // Centred on the primary screen's available area, when there is a screen.
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

QString TFormInicial::privFolder(const QString &programFolder)
{
    // Static, so the Priv path can be found without a splash instance.
    return QDir(programFolder).filePath(QStringLiteral("Priv"));
}

void TFormInicial::FormCreate()
{
    installDateFormat();
    CriarDir();
}

void TFormInicial::CriarDir()
{
    // The store keeps its own working files; the folder need only exist beside the program.
    const QString priv = privFolder(m_ctx.programFolder);
    // A failed mkpath only shows a message; start-up carries on.
    if (!QFileInfo(priv).isDir() && !QDir().mkpath(priv))
        m_ctx.dialogs.message(QStringLiteral("Não foi possível criar o sub-diretório MeuSubDir."));
}

void TFormInicial::Timer1Timer()
{
    // Stopped at once so the timer acts as a single shot.
    m_timer1->stop();
    // Nothing happens if the main window already exists or no factory was set.
    if (m_main || !m_factory)
        return;
    m_main = m_factory();
    // No main window means nothing to run; the splash closes and emits encerrado.
    if (!m_main) {
        close();
        return;
    }
    // The main window deletes itself when closed, and its destruction then closes the splash.
    m_main->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_main, &QObject::destroyed, this, &QWidget::close);
    // The whole screen even where no window manager maximises it.
    if (const QScreen *s = screen())
        m_main->setGeometry(s->availableGeometry());
    // The geometry above fills the screen's available area before the maximised show.
    m_main->showMaximized();
}

void TFormInicial::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (m_main) {
        QWidget *main = m_main;
        // Cleared before close(), so a closeEvent re-entered through the main window's destruction
        // finds nothing left to close.
        m_main = nullptr;
        main->close();
    }
    // Emitted on every close, whichever window started it.
    Q_EMIT encerrado();
}
