#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class Dialogs;
class QLabel;
class QLineEdit;
class QPushButton;

// The rename dialog "Rename file": a small tool window shown without blocking
// the main window. It remembers the entry it was (last) shown for, so a change
// of the list's selection meanwhile does not change which file OK renames.
class TRenform : public QDialog
{
    Q_OBJECT
public:
    struct Entry {
        QString path;    // full path of the entry
        QString caption; // its bare name
    };
    // selected: the entry the dialog is shown for. rename: what OK does with the
    // remembered path and the new name; closed: what follows once OK closed it.
    TRenform(QWidget *parent, Dialogs &dialogs, std::function<Entry()> selected,
             std::function<void(const QString &path, const QString &newName)> rename,
             std::function<void()> closed);

    QLabel *Label1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;

    // Shows the dialog, filled again for the selected entry also when it is open already.
    void showForSelected();
    void FormShow();
    void Button1Click();
    void Button2Click();

    const QString &entryPath() const { return m_path; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_labelFitted = false;
    std::function<Entry()> m_selected;
    std::function<void(const QString &, const QString &)> m_rename;
    std::function<void()> m_closed;
    QString m_path;
};
