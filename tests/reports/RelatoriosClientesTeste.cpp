#include "RelatoriosClientesTeste.h"

#include "DataSet.h"
#include "EditEx.h"
#include "Exportar.h"
#include "Ferramentas.h"
#include "FormTeste.h"
#include "Query.h"
#include "UDM1.h"
#include "UlstAuxiliar.h"
#include "Visualizar.h"

namespace relclientes
{

void Preparar()
{
    formteste::Preparar();
    // The guard covers the inserts alone, and the form-test preparation above runs on each call.
    static bool feito = false;
    if (feito)
        return;
    // Set before the inserts, so a failure in one of them is not followed by a second attempt that
    // would collide with the fixed ids already stored.
    feito = true;
    // Registry rows come before the rows that link them. The differences between clients are
    // deliberate: Delta is the one inactive, Gama the one supplier, Beta the one 'F', Epsilon the
    // one 'C' and Zeta the one in the second city. Changing a row changes the expected lists of
    // several tests.
    formteste::Rodar(
        {"INSERT INTO cidades (codCidade, uf, cidade) VALUES ('9990001', 'ZZ', 'CIDADE RELATORIOS'), "
         "('9990002', 'ZZ', 'OUTRA RELATORIOS')",
         "INSERT INTO setores (idSetor, nome) VALUES (951, 'FISCAL REL'), (952, 'PESSOAL REL')",
         "INSERT INTO acesso_operadores (idOperador, login, nomeExibicao, tipo, status) VALUES "
         "(9501, 'ANAREL', 'ANA REL', 'U', 0), (9502, 'BRUNOREL', 'BRUNO REL', 'U', 0)",
         // Ana works in both sectors
         "INSERT INTO setores_por_operador (idOperador, idSetor, processos) VALUES (9501, 951, 1), (9501, 952, 1), "
         "(9502, 952, 1)",
         "INSERT INTO regimes_fiscais (idRegimeFiscal, nome, tipo) VALUES (9511, 'SIMPLES REL', 'F'), "
         "(9512, 'PRESUMIDO REL', 'F'), (9513, 'NORMAL REL', 'E')",
         "INSERT INTO cnaes (idCnae, descricao) VALUES (9990101, 'ATIVIDADE A REL'), (9990102, 'ATIVIDADE B REL')",
         "INSERT INTO pessoas (idPessoa, razaoSocial, tipo, status, tpCliente, tpFornecedor, codCidade, cpfCnpj, "
         "rgIe, im, tel, tel2, cel, nirc, capital, idRegimeFiscalFederal, idRegimeFiscalEstadual) VALUES "
         "(95001, 'ALFA COMERCIO LTDA', 'J', 'A', 'S', 'N', '9990001', '11222333000181', '061234567', '777', "
         "'8533330001', '8533330002', '85999990001', 'NIRC-ALFA', 12345.5, 9511, 9513), "
         "(95002, 'BETA MARIA', 'F', 'A', 'S', 'N', '9990001', '12345678909', NULL, NULL, NULL, NULL, NULL, NULL, "
         "NULL, NULL, NULL), "
         "(95003, 'GAMA FORNECEDOR', 'J', 'A', 'N', 'S', '9990001', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
         "NULL, NULL), "
         "(95004, 'DELTA INATIVA', 'J', 'I', 'S', 'N', '9990001', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
         "9512, NULL), "
         "(95005, 'EPSILON OBRAS', 'C', 'A', 'S', 'N', '9990001', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
         "NULL, NULL), "
         "(95006, 'ZETA SERVICOS LTDA', 'J', 'A', 'S', 'N', '9990002', NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
         "NULL, NULL, NULL)",
         // Alfa has two responsibles in two sectors
         "INSERT INTO setores_por_pessoa (idPessoa, idSetor, idFuncionario) VALUES (95001, 951, 9501), "
         "(95001, 952, 9502), (95004, 952, 9502), (95005, 951, 9501)",
         "INSERT INTO cnaes_por_pessoa (idCnae, idPessoa, dtAdicao, tipo) VALUES (9990102, 95001, '2024-02-01', 'N'), "
         "(9990101, 95001, '2024-01-01', 'S'), (9990101, 95002, '2024-01-01', 'S'), "
         "(9990102, 95004, '2024-01-01', 'S')",
         // Alfa's partners: Beta (no administrator), Epsilon (administrator) and Gama (administrator, removed)
         "INSERT INTO socios (idEmpresa, idSocio, vCapital, pCapital, administrador, respReceitaFederal, dtAdicao, "
         "dtRemocao) VALUES (95001, 95002, 6000, 60, '1', '1', '2020-01-01', NULL), "
         "(95001, 95005, 4000, 40, '0', '1', '2020-01-01', NULL), "
         "(95001, 95003, 1234567.89, 0, '0', '1', '2019-01-01', '2020-01-01')",
         "INSERT INTO aditivos (idEmpresa, idAditivo, descricao, dtRegistro, numeroRegistro) VALUES "
         "(95001, 1, 'ALTERACAO DE ENDERECO', '2024-03-10', 'REG-1'), (95001, 2, 'ENTRADA DE SOCIO', '2024-05-20', "
         "'REG-2')"});
}

// The path is built from `pasta`, so that member must stay declared before `pdf`. The viewer keeps
// a pointer to this object, and each print raises `vezes` and writes to the same path.
PreviewEmPdf::PreviewEmPdf() : pdf(pasta.filePath(QStringLiteral("preview.pdf")))
{
    rpt::SetVisualizador([this](rpt::Report &r) {
        ++vezes;
        rpt::Exportar(r, rpt::Formato::Pdf, pdf);
    });
}

PreviewEmPdf::~PreviewEmPdf()
{
    // Without this the next print would call a function holding a pointer to a destroyed object.
    rpt::SetVisualizador({});
}

QString PreviewEmPdf::Texto() const
{
    return rpttest::TextoPdf(pdf);
}

TListaAuxiliar Escolher(const QString &aTexto, const QString &aColuna, const QVariant &aValor)
{
    // Captures by copy because the function runs later, from the form's click handler, when the
    // references passed in may be gone. The first argument, unused here, is left unnamed.
    return [=](const QString &, const QStringList &sql) -> std::optional<QVariantMap> {
        TlstAuxiliar lista(nullptr, DM1->FDConnection);
        lista.zrqAuxiliar->SetSQL(sql);
        lista.edtConsulta->setText(aTexto);
        lista.Pesquisar(false, true);
        data::Query *q = lista.zrqAuxiliar;
        for (q->First(); !q->Eof(); q->Next()) {
            // Both sides are compared as text, so an integer such as 95001 matches whatever type
            // the column has.
            if (q->FieldByName(aColuna)->AsString() != aValor.toString())
                continue;
            QVariantMap linha;
            // The whole row goes back keyed by field name, because each form reads different
            // columns from its look-up.
            for (const auto &f : q->Fields())
                linha.insert(f->FieldName(), f->Value());
            return linha;
        }
        return std::nullopt;
    };
}

QStringList Coluna(data::DataSet &aDados, const QString &aCampo)
{
    QStringList r;
    // An open dataset is rewound and not reopened. It is left open, standing past its last row.
    if (!aDados.Active())
        aDados.Open();
    for (aDados.First(); !aDados.Eof(); aDados.Next())
        r << aDados.FieldByName(aCampo)->AsString();
    return r;
}

} // namespace relclientes
