// The restore form: the operator picks a dump, sees the database and the
// date and time its name carries (or, for a dump named otherwise, its own
// header and last line), confirms overwriting the connected
// database, and the dump is loaded back through TRestore.
#pragma once

#include "UBackupRestore.h"

#include <QWidget>

class QLabel;
class QPushButton;

class TfrmRestore : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmRestore(QWidget *parent = nullptr);

    QLabel *labelArquivo = nullptr;
    QLabel *Lbd = nullptr;
    QLabel *LdtBkp = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *btnRestore = nullptr;
    QPushButton *btnSair = nullptr;
    TRestore restore;

    void BitBtn1Click();
    // True when the dump was loaded.
    bool btnRestoreClick();
    void btnSairClick();

    // What a dump's file name tells, when it is named as the program names
    // its dumps: "BANCO YYYYMMDD hhmmss.sql" (a backup made by hand) gives the
    // database and "dd/mm/yyyy hh:nn:ss", "banco_autoBkp_ YYYYMMDD.sql" (the
    // automatic one at close) the database and "dd/mm/yyyy". Any other name
    // tells nothing: both are empty.
    static QString BancoDoNome(const QString &nomeArquivo);
    static QString DataDoNome(const QString &nomeArquivo);

protected:
    void FormCreate();
    void closeEvent(QCloseEvent *e) override;
};
