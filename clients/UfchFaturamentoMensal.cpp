/*
 * Edits the purchases, sales, services and other amounts of one client for one month. FormCreate
 * settles which client a new month goes to and loads the month picker, which is not bound to the
 * dataset. BtnOkClick carries the month back to the record, stamps the entry date and lets
 * TfchBase::BtnOkClick finish. Campo gives both of them the fields of DM1->zqFaturamentoMensal.
 */
#include "UfchFaturamentoMensal.h"

#include "DBEditEx.h"
#include "DBMemoEx.h"
#include "Query.h"
#include "UDM1.h"
#include "UlstFaturamentoMensal.h"

#include <QDateEdit>
#include <QFormLayout>

namespace
{

data::Field *Campo(const char *nome)
{
    return DM1->zqFaturamentoMensal->FieldByName(QString::fromLatin1(nome));
}

// Any day of a month gives the same result, for example 17/03/2024 and 31/03/2024 both become
// 01/03/2024.
QDate PrimeiroDoMes(const QDate &d)
{
    return QDate(d.year(), d.month(), 1);
}

} // namespace

TfchFaturamentoMensal::TfchFaturamentoMensal(QWidget *parent) : TfchBase(parent)
{
    setWindowTitle(QStringLiteral("Ficha de Valores da Competência"));
    DBENumReg->SetDataSource(DM1->dsFaturamentoMensal);
    DBENumReg->SetDataField(QStringLiteral("idEmpresa"));
    auto *f = new QFormLayout(Conteudo);
    dtpMes = new QDateEdit(Conteudo);
    dtpMes->setObjectName(QStringLiteral("dtpMes"));
    dtpMes->setDisplayFormat(QStringLiteral("MM/yyyy"));
    dtpMes->setCalendarPopup(true);
    f->addRow(QStringLiteral("Mês Competência"), dtpMes);
    // The edit is taken by reference to the member pointer, so one call both creates the control
    // and fills the member.
    const auto edit = [this, f](TDBEditEx *&e, const char *nome, const char *campo, const QString &rotulo) {
        e = new TDBEditEx(Conteudo);
        e->setObjectName(QString::fromLatin1(nome));
        e->SetDataSource(DM1->dsFaturamentoMensal);
        e->SetDataField(QString::fromLatin1(campo));
        f->addRow(rotulo, e);
    };
    edit(DBEdit1, "DBEdit1", "dtLancamento", QStringLiteral("Dt. Lançamento"));
    // Read-only because BtnOkClick overwrites this date on saving.
    DBEdit1->SetReadOnlyEx(true);
    edit(DBEdit2, "DBEdit2", "vCompras", QStringLiteral("Val. Compras"));
    edit(DBEdit3, "DBEdit3", "vVendas", QStringLiteral("Val. Vendas"));
    edit(DBEdit4, "DBEdit4", "vServicos", QStringLiteral("Val. Serviços"));
    edit(DBEdit5, "DBEdit5", "vSefaz", QStringLiteral("Sefaz/Fronteira"));
    edit(DBEdit6, "DBEdit6", "vContabilidade", QStringLiteral("Contabilidade"));
    DBMemo1 = new TDBMemoEx(Conteudo);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->SetDataSource(DM1->dsFaturamentoMensal);
    DBMemo1->SetDataField(QStringLiteral("obs"));
    f->addRow(QStringLiteral("Obs:"), DBMemo1);
    SetClique(BtnOk, [this](QObject *s) { BtnOkClick(s); });
}

void TfchFaturamentoMensal::FormCreate()
{
    TfchBase::FormCreate();
    // When the owner is the monthly list, its client is taken even if it is 0; the current row of
    // zqPessoas is consulted for other owners. With neither, FCliente stays 0 and idEmpresa is not
    // set here.
    if (const auto *lista = qobject_cast<const TlstFaturamentoMensal *>(TMDI::Dono(this)))
        FCliente = lista->Cliente();
    else if (const data::Query *pessoas = DM1->zqPessoas; pessoas->Active() && !pessoas->IsEmpty())
        FCliente = pessoas->FieldByName(QStringLiteral("idPessoa"))->AsLargeInt();
    if (DM1->zqFaturamentoMensal->State() == data::DataSetState::Insert) {
        dtpMes->setDate(QDate::currentDate());
        if (FCliente > 0)
            Campo("idEmpresa")->SetAsLargeInt(FCliente);
        Campo("dtLancamento")->SetValue(QDate::currentDate());
    } else {
        // An existing month shows its stored period; the client and the entry date are left alone
        // on opening.
        dtpMes->setDate(Campo("mesCompetencia")->AsDate());
    }
}

void TfchFaturamentoMensal::BtnOkClick(QObject *Sender)
{
    // Outside insert and edit the fields cannot be written, so the click ends here without
    // reaching the base class.
    if (!DM1->zqFaturamentoMensal->Editing())
        return;
    Campo("mesCompetencia")->SetValue(PrimeiroDoMes(dtpMes->date()));
    if (DM1->zqFaturamentoMensal->State() == data::DataSetState::Insert && FCliente > 0)
        Campo("idEmpresa")->SetAsLargeInt(FCliente);
    // Written on edits as well as inserts, so the date tells when the month was last saved.
    Campo("dtLancamento")->SetValue(QDate::currentDate());
    TfchBase::BtnOkClick(Sender);
}
