#include "QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {
QWidget *parentOr(QWidget *parent)
{
    return parent ? parent : QApplication::activeWindow();
}
} // namespace

QString QtDialogs::captionOr(const QString &caption) const
{
    if (!caption.isEmpty())
        return caption;
    return m_caption.isEmpty() ? QApplication::applicationName() : m_caption;
}

void QtDialogs::message(const QString &text, const QString &caption, Kind kind, QWidget *parent)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (kind) {
    case Kind::Information: icon = QMessageBox::Information; break;
    case Kind::Warning: icon = QMessageBox::Warning; break;
    case Kind::Error: icon = QMessageBox::Critical; break;
    default: break;
    }
    QMessageBox box(icon, captionOr(caption), text, QMessageBox::Ok, parentOr(parent));
    markAsBox(&box);
    box.exec();
}

void QtDialogs::showError(const QString &text, QWidget *parent)
{
    QMessageBox box(QMessageBox::Critical, captionOr(QString()), text, QMessageBox::Ok,
                    parentOr(parent));
    markAsBox(&box);
    box.exec();
}

bool QtDialogs::question(const QString &text, const QString &caption, QWidget *parent)
{
    QMessageBox box(QMessageBox::Question, captionOr(caption), text,
                    QMessageBox::Yes | QMessageBox::No, parentOr(parent));
    box.setButtonText(QMessageBox::Yes, QStringLiteral("&Sim"));
    box.setButtonText(QMessageBox::No, QStringLiteral("&Não"));
    markAsBox(&box);
    return box.exec() == QMessageBox::Yes;
}

bool QtDialogs::okCancel(const QString &text, const QString &caption, QWidget *parent)
{
    QMessageBox box(QMessageBox::Information, captionOr(caption), text,
                    QMessageBox::Ok | QMessageBox::Cancel, parentOr(parent));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Cancelar"));
    markAsBox(&box);
    return box.exec() == QMessageBox::Ok;
}

Dialogs::Answer QtDialogs::yesNoCancel(const QString &text, const QString &caption,
                                       QWidget *parent)
{
    QMessageBox box(QMessageBox::Question, captionOr(caption), text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parentOr(parent));
    box.setButtonText(QMessageBox::Yes, QStringLiteral("&Sim"));
    box.setButtonText(QMessageBox::No, QStringLiteral("&Não"));
    box.setButtonText(QMessageBox::Cancel, QStringLiteral("&Cancelar"));
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    markAsBox(&box);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

bool QtDialogs::prompt(const QString &caption, const QString &label, QString &value, bool password,
                       QWidget *parent)
{
    QInputDialog box(parentOr(parent));
    box.setWindowTitle(captionOr(caption));
    box.setLabelText(label);
    box.setTextEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
    box.setTextValue(value);
    markAsBox(&box);
    if (box.exec() != QDialog::Accepted)
        return false;
    value = box.textValue();
    return true;
}

QString QtDialogs::openFile(const QString &caption, const QString &dir, const QString &filter,
                            QWidget *parent)
{
    return QFileDialog::getOpenFileName(parentOr(parent), caption, dir, filter);
}

QString QtDialogs::saveFile(const QString &caption, const QString &dir, const QString &filter,
                            QWidget *parent)
{
    return QFileDialog::getSaveFileName(parentOr(parent), caption, dir, filter);
}
