/*
 * Edits the office's company row and the tax choices that go with it. The text fields are bound to
 * the row and change it directly, while the combo boxes are not: Carregar turns stored values into
 * list positions and GravarBanco turns the chosen items back into values. Preparar must therefore
 * fill the lists before Carregar searches them. Part of the choices goes to the fiscal-device
 * settings instead of the row. GravarBanco only sets values and leaves posting the row to its
 * caller.
 */
#include "UPaginaEmpresa.h"

#include "ComboBoxEx2.h"
#include "DBCheckBoxEx.h"
#include "DBEditEx.h"
#include "DBMaskEdit.h"
#include "DataSet.h"
#include "Field.h"
#include "UConfig.h"
#include "UConfiguracoesLayout.h"
#include "UDM1.h"
#include "UFuncoesBD.h"
#include "UString.h"
#include "UValidacao.h"
#include "UfrmConfiguracoes.h"
#include "uConfigSAT.h"
#include "uSatEnumerators.h"

using namespace cfglayout;

TPaginaEmpresa::TPaginaEmpresa(TfrmConfiguracoes &janela) : TPaginaConfiguracao(janela, "tsEmpresa")
{
    auto *f = new QFormLayout(this);
    DBENumReg = Linha<TDBEditEx>(f, QStringLiteral("Razão Social"), "DBENumReg");
    DBEdit1 = Linha<TDBEditEx>(f, QStringLiteral("Nome Fantasia"), "DBEdit1");
    dbEdtCNPJ = Linha<TDBEditEx>(f, QStringLiteral("CNPJ"), "dbEdtCNPJ");
    dbeIe = Linha<TDBEditEx>(f, QStringLiteral("Ins. Estadual"), "dbeIe");
    DBEdit4 = Linha<TDBEditEx>(f, QStringLiteral("Ins. Municipal"), "DBEdit4");
    DBEditEx1 = Linha<TDBMaskEditEx>(f, QStringLiteral("CPF"), "DBEditEx1");
    DBEditEx1->SetEditMask(QStringLiteral("000\\.000\\.000\\-00;0;_"));
    DBEditEx1->SetNumbersOnly(true);
    DBEditEx2 = Linha<TDBEditEx>(f, QStringLiteral("SULFRAMA"), "DBEditEx2");
    DBEdit12 = Linha<TDBMaskEditEx>(f, QStringLiteral("Telefone"), "DBEdit12");
    DBEdit5 = Linha<TDBEditEx>(f, QStringLiteral("UF"), "DBEdit5");
    DBEdit6 =
        ComBotao<TDBEditEx>(f, QStringLiteral("Cidade"), "DBEdit6", btnCidade, "btnCidade", QStringLiteral(". . ."));
    dbeBairro = Linha<TDBEditEx>(f, QStringLiteral("Bairro"), "dbeBairro");
    dbeLogradouro = Linha<TDBEditEx>(f, QStringLiteral("Logradouro"), "dbeLogradouro");
    dbeNumero = Linha<TDBEditEx>(f, QStringLiteral("Numero"), "dbeNumero");
    dbeNumero->SetNumbersOnly(true);
    DBEdit10 = Linha<TDBEditEx>(f, QStringLiteral("Complemento"), "DBEdit10");
    dbeCep = Linha<TDBMaskEditEx>(f, QStringLiteral("CEP"), "dbeCep");
    dbeCep->SetEditMask(QStringLiteral("00\\.000\\-000;0;_"));
    DBEdit13 = Linha<TDBEditEx>(f, QStringLiteral("E-mail"), "DBEdit13");
    DBEdit14 = Linha<TDBEditEx>(f, QStringLiteral("Home Page"), "DBEdit14");
    cbCRT = Linha<TComboBoxEx2>(f, QStringLiteral("Código de Regime Tributário"), "cbCRT");
    cbRegTribISSQN = Linha<TComboBoxEx2>(f, QStringLiteral("Regime Tributário ISSQN"), "cbRegTribISSQN");
    cbIndRatISSQN = Linha<TComboBoxEx2>(f, QStringLiteral("Indicador Rateio ISSQN"), "cbIndRatISSQN");
    cbLucro = Linha<TComboBoxEx2>(f, QStringLiteral("Lucro"), "cbLucro");
    cbPerfil = Linha<TComboBoxEx2>(f, QStringLiteral("Perfil SPED"), "cbPerfil");
    cbTpAtividade = Linha<TComboBoxEx2>(f, QStringLiteral("Tipo de atividade (SPED)"), "cbTpAtividade");
    DBEditEx22 = Linha<TDBEditEx>(f, QStringLiteral("Dia Pg ICMS"), "DBEditEx22");
    DBEditEx22->SetNumbersOnly(true);
    DBEditEx4 = Linha<TDBEditEx>(f, QStringLiteral("Cód. da Receita"), "DBEditEx4");
    DBCheckBoxEx1 = Novo<TDBCheckBoxEx>(this, "DBCheckBoxEx1");
    DBCheckBoxEx1->setText(QStringLiteral("Inserido no Decreto 29.560/08"));
    // The column holds the letters S and N, so the box needs to know which one means ticked.
    DBCheckBoxEx1->SetValueChecked(QStringLiteral("S"));
    DBCheckBoxEx1->SetValueUnchecked(QStringLiteral("N"));
    f->addRow(DBCheckBoxEx1);
    // State and city are locked because they change only through the city look-up, which writes
    // codCidade with them. Typed text would no longer match that code.
    for (TDBEditEx *e : {DBENumReg, DBEdit1, dbEdtCNPJ, DBEdit5, DBEdit6})
        e->SetReadOnlyEx(true);

    data::DataSource *ds = DM1->dsEmpresa;
    // A new TDBEditEx field needs a line here besides its creation above; without it the control
    // shows nothing of the row and stores nothing.
    const QList<QPair<TDBEditEx *, const char *>> edits = {
        {DBENumReg, "razaoSocial"},
        {DBEdit1, "nomeFantasia"},
        {dbEdtCNPJ, "cnpj"},
        {dbeIe, "ie"},
        {DBEdit4, "im"},
        {DBEditEx2, "suframa"},
        {DBEdit5, "uf"},
        {DBEdit6, "cidade"},
        {dbeBairro, "bairro"},
        {dbeLogradouro, "logradouro"},
        {dbeNumero, "numero"},
        {DBEdit10, "complemento"},
        {DBEdit13, "email"},
        {DBEdit14, "homePage"},
        {DBEditEx22, "diaPagamentoICMS"},
        {DBEditEx4, "codigoReceita"},
    };
    for (const auto &[edit, campo] : edits) {
        edit->SetDataSource(ds);
        edit->SetDataField(QString::fromLatin1(campo));
    }
    // The pair type is written out because bare braces would give the loop no type to deduce.
    for (const auto &[edit, campo] :
         {QPair<TDBMaskEditEx *, const char *>{DBEditEx1, "cpf"}, QPair<TDBMaskEditEx *, const char *>{DBEdit12, "tel"},
          QPair<TDBMaskEditEx *, const char *>{dbeCep, "cep"}}) {
        edit->SetDataSource(ds);
        edit->SetDataField(QString::fromLatin1(campo));
    }
    DBCheckBoxEx1->SetDataSource(ds);
    DBCheckBoxEx1->SetDataField(QStringLiteral("Decreto29560"));

    connect(btnCidade, &QPushButton::clicked, this, [this] { Tentar([this] { btnCidadeClick(); }); });
    // Keeps the Lucro list in step while the operator changes the CRT; Carregar calls the same
    // handler itself after loading.
    connect(cbCRT, &TComboBoxEx2::Change, this, [this] { cbCRTChange(); });
}

void TPaginaEmpresa::Preparar()
{
    // The code in brackets is what the row stores: "[3] Regime Normal" is saved as 3. A label can
    // be reworded, but its code must stay. The CRT items must also keep their order, because
    // cbCRTChange and GravarBanco recognise Regime Normal by position 2.
    cbCRT->SetItems({QStringLiteral("[1] Simples Nacional"), QStringLiteral("[2] Simples Nacional – excesso"),
                     QStringLiteral("[3] Regime Normal")});
    cbLucro->SetItems({QStringLiteral("[R] Real"), QStringLiteral("[P] Presumido")});
    cbPerfil->SetItems({QStringLiteral("[A] Perfil A"), QStringLiteral("[B] Perfil B")});
    cbTpAtividade->SetItems(
        {QStringLiteral("[0] Industrial ou equiparado a industrial"), QStringLiteral("[1] Outros")});
    // This list is loaded and saved by position, as the number of a TRegimeTributarioISSQN value,
    // so its order has to match that enumeration.
    cbRegTribISSQN->SetItems(sat::TextosRegimeTributarioISSQN());
    cbIndRatISSQN->SetItems({QStringLiteral("[N] Não"), QStringLiteral("[S] Sim")});
}

void TPaginaEmpresa::Carregar()
{
    data::DataSet &m = Mestre();
    cbPerfil->SetItemIndex(IndiceDoCodigo(cbPerfil->Items(), m.FieldByName("perfil")->AsString(), 1));
    cbTpAtividade->SetItemIndex(IndiceDoCodigo(cbTpAtividade->Items(), m.FieldByName("tpAtividade")->AsString(), 1));
    // The default is put into the row, not just shown, so it is saved with the other pending
    // changes. Mestre() is enough here because the row is already in edit or insert.
    if (m.FieldByName("codigoReceita")->AsString().isEmpty())
        m.FieldByName("codigoReceita")->SetAsString(QStringLiteral("1210"));
    cbCRT->SetItemIndex(IndiceDoCodigo(cbCRT->Items(), m.FieldByName("crt")->AsString()));
    cbLucro->SetItemIndex(IndiceDoCodigo(cbLucro->Items(), m.FieldByName("lucro")->AsString()));
    // Must come after the Lucro list is set. With CRT 1 and a stored "R", the line above selects
    // position 0 and this call clears it to -1 and disables the list; in the other order the
    // disabled list would keep "R".
    cbCRTChange();
    TSatConfig *s = TConfigSATBlo::GetInstance()->Sat();
    cbRegTribISSQN->SetItemIndex(int(s->RegTribIssqn()));
    // Position 1 is "[S] Sim" and 0 is "[N] Não", so swapping the items would reverse the setting.
    cbIndRatISSQN->SetItemIndex(s->IndRateioIssqn() ? 1 : 0);
}

bool TPaginaEmpresa::Validar(TReturnBoolean &r)
{
    data::DataSet &m = Mestre();
    const auto texto = [&m](const char *campo) { return m.FieldByName(QString::fromLatin1(campo))->AsString(); };
    // The checks read the row rather than the controls, and stop at the first failure in the order
    // CNPJ, state registration, city.
    if (!ValidaCNPJ(texto("cnpj"))) {
        // A row started here has no company at all: say where it comes from.
        const QString origem =
            m.State() == data::DataSetState::Insert
                ? QStringLiteral("\rA empresa do escritório ainda não foi cadastrada: razão social, nome fantasia e "
                                 "CNPJ são informados na instalação (peça ao suporte).")
                : QString();
        // The last argument leaves the current tab in front for this check, unlike the two that
        // follow.
        return Falhou(r, QStringLiteral("O CNPJ não foi validado.") + origem, dbEdtCNPJ, false);
    }
    // A registration of exactly 1234567890 is accepted without calling ValidaIE. Any other text,
    // an empty one included, is passed to it along with the state of the row.
    if (texto("ie") != QLatin1String("1234567890") && !ValidaIE(texto("ie"), texto("uf")))
        return Falhou(r, QStringLiteral("IE Inválido."), dbeIe);
    // The code is tested and not the city's name, because the look-up is what sets the code. The
    // focus goes to the button, the only way to fill it on this page.
    if (m.FieldByName("codCidade")->IsNull())
        return Falhou(r, QStringLiteral("Selecione a cidade da empresa"), btnCidade);
    return true;
}

bool TPaginaEmpresa::ValidarSPED(TReturnBoolean &r)
{
    // The city is not in this list because Validar already requires its code.
    return ExigirColunas(r, {
                                {"bairro", "Informe o bairro", dbeBairro},
                                {"logradouro", "Informe o logradouro", dbeLogradouro},
                                {"numero", "Informe o número", dbeNumero},
                                {"cep", "Informe o CEP", dbeCep},
                            });
}

QString TPaginaEmpresa::CRTEscolhido() const
{
    // With no item chosen the result is an empty text, and ExtrairCodigo is not called on a text
    // without a code.
    return cbCRT->currentIndex() < 0 ? QString() : ExtrairCodigo(cbCRT->currentText());
}

void TPaginaEmpresa::GravarBanco(TGravacaoConfiguracao &g)
{
    // The row is used as it stands, without Editar, so it must still be in edit or insert when the
    // save gets here.
    data::DataSet &m = Mestre();
    // Gives an empty text for a list with no choice, so the column is blanked instead of keeping
    // its former code.
    const auto codigo = [](const TComboBoxEx2 *c) {
        return c->currentIndex() < 0 ? QString() : ExtrairCodigo(c->currentText());
    };
    m.FieldByName("perfil")->SetAsString(codigo(cbPerfil));
    m.FieldByName("tpAtividade")->SetAsString(codigo(cbTpAtividade));
    // Without the operator's consent the row keeps its old CRT whatever the list shows. With it,
    // the new code and the TrocadoCRT mark are set in the same step, the mark through the
    // connection of the save.
    if (g.TrocarCRT) {
        m.FieldByName("crt")->SetAsString(CRTEscolhido());
        SetConfig(QStringLiteral("InfoGeral"), QStringLiteral("TrocadoCRT"), true, g.Conexao);
    }
    // Outside Regime Normal this stores an empty text, because cbCRTChange has cleared the list.
    m.FieldByName("lucro")->SetAsString(codigo(cbLucro));
    // Three CRT items become two regimes: position 2 gives rtNormal, positions 0 and 1 give
    // rtSimplesNacional. With nothing chosen the device setting keeps its former value.
    if (cbCRT->currentIndex() >= 0)
        g.Sat.SetRegTrib(cbCRT->currentIndex() == 2 ? rtNormal : rtSimplesNacional);
    // The reverse of the cast in Carregar: the position is the enumeration's number.
    g.Sat.SetRegTribIssqn(TRegimeTributarioISSQN(cbRegTribISSQN->currentIndex()));
    g.Sat.SetIndRateioIssqn(ExtrairCodigo(cbIndRatISSQN->currentText()) == QLatin1String("S"));
    data::Field *cnpj = m.FieldByName("cnpj");
    // The edit is read-only, but the save still rewrites the column with the result of
    // RemoveCaracteresEspeciais. This comes after Validar, which has checked the text as it was
    // before.
    cnpj->SetAsString(RemoveCaracteresEspeciais(cnpj->AsString()));
}

void TPaginaEmpresa::btnCidadeClick()
{
    // False selects the company's own columns: codCidade, uf and cidade.
    EscolherCidade(false);
}

void TPaginaEmpresa::cbCRTChange()
{
    // Position 2 is the item with code 3, as positions count from 0. No choice, -1, is treated
    // like the two Simples Nacional items. Going back to Regime Normal enables the list again but
    // does not restore the earlier choice, so the operator has to pick it anew.
    const bool normal = cbCRT->currentIndex() == 2;
    if (!normal)
        cbLucro->SetItemIndex(-1);
    cbLucro->setEnabled(normal);
}
