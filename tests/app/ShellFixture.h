#pragma once

#include "Passwords.h"
#include "TFLogin.h"
#include "WindowFixture.h"
#include "WindowRegistry.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using Gui::child;

// The base's store, boxes, clock and program folder, with nobody logged in yet and a window
// registry: what the shell windows need, as main() would give it.
struct ShellFixture : WindowFixture {
    ShellFixture() : WindowFixture(kAgora, QString()) {}

    // A users row; the password is stored hashed unless plain is asked for (a legacy row).
    void usuario(const QString &login, const QString &senha, const QString &status = "S",
                 bool plain = false)
    {
        store.insert(QStringLiteral("USUARIOS.DB"),
                     {{"LOGIN", login},
                      {"NOME", login},
                      {"STATUS", status},
                      {"SENHA", plain ? senha : Passwords::hash(senha)}});
    }

    WindowRegistry registry;
};

// Types into the login dialog's boxes the way an operator does, then presses OK.
inline void digitarLogin(TFLogin &dlg, const QString &nome, const QString &senha)
{
    auto *n = child<QLineEdit>(&dlg, "ValorNome");
    auto *s = child<QLineEdit>(&dlg, "ValorSenha");
    n->clear();
    s->clear();
    Gui::typeText(nome, n);
    Gui::typeText(senha, s);
    QTest::mouseClick(child<QPushButton>(&dlg, "Button1"), Qt::LeftButton);
}

// Runs the steps one after the other, each when `window` is the modal window the operator
// faces (a login shown by exec(), say). If the window is still up after the last step, the
// test failed to get out of it: "Cancelar" is pressed so the test ends instead of hanging.
class ModalScript : public QObject
{
public:
    ModalScript(QWidget *window, QList<std::function<void()>> steps, std::function<void()> release)
        : m_window(window), m_steps(std::move(steps)), m_release(std::move(release))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_timer.start();
    }
    bool finished() const { return m_done; }
    bool released() const { return m_released; }

private:
    void tick()
    {
        const bool up = QApplication::activeModalWidget() == m_window;
        if (m_done) {
            m_timer.stop();
            if (up) {
                m_released = true;
                m_release();
            }
            return;
        }
        if (!up)
            return;
        m_steps.takeFirst()();
        m_done = m_steps.isEmpty();
    }
    QWidget *m_window;
    QList<std::function<void()>> m_steps;
    std::function<void()> m_release;
    QTimer m_timer;
    bool m_released = false;
    bool m_done = false;
};

inline std::unique_ptr<ModalScript> roteiroLogin(TFLogin &dlg, QList<std::function<void()>> steps)
{
    return std::make_unique<ModalScript>(&dlg, std::move(steps), [&dlg] {
        QTest::mouseClick(child<QPushButton>(&dlg, "Button2"), Qt::LeftButton);
    });
}
