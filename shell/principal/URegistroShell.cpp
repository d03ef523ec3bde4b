#include "URegistroShell.h"

#include "Query.h"
#include "UConexaoAuxiliar.h"
#include "UDM1.h"
#include "UDireitosForm.h"
#include "UPrincipal.h"
#include "UServicosPrincipal.h"
#include "UfrmBackup.h"
#include "UfrmConfiguracoes.h"
#include "UfrmConfiguracoesLivres.h"
#include "UfrmRestore.h"
#include "UfrmSobre.h"
#include "UlstAuxiliar.h"
#include "UlstClassificacoes.h"
#include "UlstOperadores.h"
#include "uComunicados.h"

#include "ControleAcesso.h"

namespace
{

// The right declared for a control of a form, as the rights know the form;
// none while there is no main window.
const acesso::TDireitoExtra *DireitoDeclarado(const QString &form, const QString &componente)
{
    if (!frmPrincipal)
        return nullptr;
    const QString nome = form.startsWith(QLatin1Char('T')) ? form.mid(1) : form;
    for (const acesso::TDireitoExtra &d : frmPrincipal->UserControl1->ExtraRights)
        if (d.Form.compare(nome, Qt::CaseInsensitive) == 0 && d.Componente == componente)
            return &d;
    return nullptr;
}

} // namespace

void RegistrarFormulariosDoShell()
{
    RegistrarFormulario(TFormClass::Of<TfrmConfiguracoes>(QStringLiteral("TfrmConfiguracoes")));
    RegistrarFormulario(TFormClass::Of<TfrmConfiguracoesLivres>(QStringLiteral("TfrmConfiguracoesLivres")));
    RegistrarFormulario(TFormClass::Of<TfrmRestore>(QStringLiteral("TfrmRestore")));
    RegistrarFormulario(TFormClass::Of<TlstOperadores>(QStringLiteral("TlstOperadores")));
    RegistrarFormulario(TFormClass::Of<TlstClassificacao>(QStringLiteral("TlstClassificacao")));
    TServicosPrincipal &s = ServicosPrincipal();
    s.Dialogos.insert(QStringLiteral("TfrmBackup"), [](QWidget *dono) {
        TfrmBackup f(dono);
        f.exec();
    });
    s.Dialogos.insert(QStringLiteral("TfrmSobre"), [](QWidget *dono) {
        TfrmSobre f(dono);
        f.exec();
    });
    // The generators' choice of one row (its "ID" and second column), in normal size.
    s.ListaAuxiliar = [](QWidget *dono, const QString &legenda, const QStringList &sql, int &id, QString &descricao) {
        if (!DM1)
            return false;
        TlstAuxiliar lista(dono, DM1->FDConnection);
        lista.setWindowTitle(legenda);
        lista.zrqAuxiliar->SetSQL(sql);
        lista.zrqAuxiliar->Open();
        if (lista.exec() != QDialog::Accepted || lista.zrqAuxiliar->IsEmpty())
            return false;
        const auto &campos = lista.zrqAuxiliar->Fields();
        id = lista.zrqAuxiliar->FieldByName(QStringLiteral("ID"))->Value().toInt();
        descricao = campos.size() > 1 ? campos[1]->Value().toString() : QString();
        return true;
    };
    s.ShowComunicados = [](int id, const QString &nome) {
        TComunicadoBLL *c = TComunicadoBLL::GetInstance();
        // Marking notices read commits on a session of its own: the reminder
        // that shows them may fire in the middle of another form's work. Each
        // "Lido" commits its own mark, so no transaction waits for the operator.
        data::Connection &conexao = ConexaoAuxiliar();
        TComunicadoBLL::Conector = &conexao;
        TComunicadoBLL::IdOperadorAtual = id;
        TComunicadoBLL::NomeOperadorAtual = nome;
        c->ShowComunicados();
    };
    // The base forms ask the main window's access control; a control without a
    // declared right stays free ("TlstPessoas" is known to the rights as "lstPessoas").
    SetVerificaDireitoForm([](const QString &form, const QString &componente) {
        const acesso::TDireitoExtra *d = DireitoDeclarado(form, componente);
        return !d || frmPrincipal->UserControl1->TemDireitoExtra(d->Form, componente);
    });
    SetExplicaDireitoForm([](const QString &form, const QString &componente) {
        const acesso::TDireitoExtra *d = DireitoDeclarado(form, componente);
        return d ? frmPrincipal->UserControl1->FaltaDireitoExtra(*d) : QString();
    });
}
