#include "CaixasDaJanela.h"

CaixasDaJanela::CaixasDaJanela(Dialogs &real, std::function<void()> depois)
    : m_real(real), m_depois(std::move(depois))
{
}

CaixasDaJanela::Aberta::Aberta(CaixasDaJanela &c) : c(c), antes(c.m_aberta)
{
    c.m_aberta = true;
}

CaixasDaJanela::Aberta::~Aberta()
{
    c.m_aberta = antes;
    c.m_depois();
}

void CaixasDaJanela::message(const QString &text, const QString &caption, Kind kind, QWidget *p)
{
    Aberta a(*this);
    m_real.message(text, caption, kind, p);
}

void CaixasDaJanela::showError(const QString &text, QWidget *p)
{
    Aberta a(*this);
    m_real.error(text, p);
}

bool CaixasDaJanela::question(const QString &text, const QString &caption, QWidget *p)
{
    Aberta a(*this);
    return m_real.question(text, caption, p);
}

bool CaixasDaJanela::okCancel(const QString &text, const QString &caption, QWidget *p)
{
    Aberta a(*this);
    return m_real.okCancel(text, caption, p);
}

Dialogs::Answer CaixasDaJanela::yesNoCancel(const QString &text, const QString &caption,
                                            QWidget *p)
{
    Aberta a(*this);
    return m_real.yesNoCancel(text, caption, p);
}

bool CaixasDaJanela::prompt(const QString &caption, const QString &label, QString &value,
                            bool password, QWidget *p)
{
    Aberta a(*this);
    return m_real.prompt(caption, label, value, password, p);
}

QString CaixasDaJanela::openFile(const QString &caption, const QString &dir, const QString &filter,
                                 QWidget *p)
{
    Aberta a(*this);
    return m_real.openFile(caption, dir, filter, p);
}

QString CaixasDaJanela::saveFile(const QString &caption, const QString &dir, const QString &filter,
                                 QWidget *p)
{
    Aberta a(*this);
    return m_real.saveFile(caption, dir, filter, p);
}
