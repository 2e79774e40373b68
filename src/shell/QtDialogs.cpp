#include "shell/QtDialogs.h"

#include <QGuiApplication>
#include <QColorDialog>
#include <QMessageBox>

Dialogs::~Dialogs() = default;

QtDialogs::QtDialogs(QWidget *parent) : m_parent(parent) {}

void QtDialogs::showError(const QString &message)
{
    QMessageBox::critical(m_parent, QGuiApplication::applicationDisplayName(), message);
}

void QtDialogs::showMessage(const QString &message)
{
    QMessageBox::information(m_parent, QGuiApplication::applicationDisplayName(), message);
}

Dialogs::Answer QtDialogs::ask(const QString &message, const QString &title, Buttons buttons)
{
    QMessageBox::StandardButtons set;
    switch (buttons) {
    case Buttons::Ok: set = QMessageBox::Ok; break;
    case Buttons::YesNo: set = QMessageBox::Yes | QMessageBox::No; break;
    case Buttons::YesNoCancel: set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    case Buttons::OkCancel: set = QMessageBox::Ok | QMessageBox::Cancel; break;
    }
    const QString caption = title.isEmpty() ? QGuiApplication::applicationDisplayName() : title;
    switch (QMessageBox::question(m_parent, caption, message, set)) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Ok: return Answer::Ok;
    default: return Answer::Cancel;
    }
}

std::optional<QColor> QtDialogs::chooseColor(const QColor &initial)
{
    const QColor start = m_lastColour.isValid() ? m_lastColour : initial;
    const QColor chosen = QColorDialog::getColor(start, m_parent);
    if (!chosen.isValid())
        return std::nullopt;
    m_lastColour = chosen;
    return chosen;
}
