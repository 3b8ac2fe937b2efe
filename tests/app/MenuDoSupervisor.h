#pragma once

#include "FeatureWindows.h"
#include "TFLogin.h"
#include "TFormMenu.h"
#include "WindowFixture.h"
#include "WindowRegistry.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

// The main window after its first activation, logged in as the supervisor, with the windows
// this program registers (FeatureWindows): how a test reaches a window from its menu entry.
struct MenuDoSupervisor {
    explicit MenuDoSupervisor(WindowFixture &f) : login(f.ctx), w(f.ctx, registro, login)
    {
        f.store.insert(QStringLiteral("USUARIOS.DB"), {{"LOGIN", QStringLiteral("SUP")},
                                                       {"NOME", QStringLiteral("SUP")},
                                                       {"STATUS", QStringLiteral("S")},
                                                       {"SENHA", QStringLiteral("sup")}});
        featureHooks().registerWindows(registro);
    }
    bool ativar()
    {
        bool logado = false;
        Gui::whenOpen<TFLogin>(&w, [&logado](TFLogin *d) {
            QTest::keyClicks(Gui::child<QLineEdit>(*d, "ValorNome"), "sup");
            QTest::keyClicks(Gui::child<QLineEdit>(*d, "ValorSenha"), "sup");
            QTest::mouseClick(Gui::child<QPushButton>(*d, "Button1"), Qt::LeftButton);
            logado = true;
        });
        w.FormActivate();
        w.show();
        return logado && QTest::qWaitForWindowExposed(&w);
    }
    QToolButton *botao(const char *nome) { return Gui::child<QToolButton>(w, nome); }

    WindowRegistry registro;
    TFLogin login;
    TFormMenu w;
};
