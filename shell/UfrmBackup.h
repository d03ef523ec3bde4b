// The backup dialog: the database's size and last backup, and a dump to a
// file the operator chooses. The date of the last backup is recorded only
// when the dump succeeded; a failed dump says why.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace data
{
class Connection;
}

class TfrmBackup : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmBackup(QWidget *parent = nullptr);

    QLabel *Lbd = nullptr;
    QLabel *LqtdeTabs = nullptr;
    QLabel *LqtdeRegs = nullptr;
    QLabel *LdtBkp = nullptr;
    QLabel *lStatus = nullptr;
    QPushButton *btnBackup = nullptr;
    QPushButton *btnSair = nullptr;
    data::Connection *FConect = nullptr;

    void FormShow();
    // True when the dump was written.
    bool btnBackupClick();
    qint32 ContarTabelas();
    qint32 ContarRegistros();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void Status(const QString &texto);
    qint32 Contar(const QString &expressao);
};
