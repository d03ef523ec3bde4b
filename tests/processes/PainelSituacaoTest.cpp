// The status views build their filter panels, counters and bars from one
// shared piece: every view keeps its own captions beside its own controls,
// the names the operators' layouts and rights look up, and Esc closes it.
#include "FormTeste.h"
#include "UMDI.h"
#include "UPainelSituacao.h"
#include "ufrmAlvaras.h"
#include "ufrmSituacaoImpostos.h"
#include "ufrmSituacaoObrigacoes.h"
#include "ufrmSituacaoParcelamento.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

namespace
{

// One expected view: the form to open and the caption each named control must have beside it.
// Supporting another view takes only a new entry in the test's table.
struct Vista {
    const char *Classe;
    TFormClass Tipo;
    // caption -> the control's name, beside it in the filter grid
    std::vector<std::pair<const char *, const char *>> Filtros;
    // legend -> its counter panel, beside it in the counter lines
    std::vector<std::pair<const char *, const char *>> Contadores;
};

// The caption the grid holds left of the control (a filter's, a counter's legend).
QString RotuloAoLado(QWidget *f, QWidget *w)
{
    // A form may hold several grids, so each one is asked in turn. The first that holds the
    // control directly decides the answer, and later grids are not tried.
    for (QGridLayout *g : f->findChildren<QGridLayout *>()) {
        const int i = g->indexOf(w);
        // indexOf gives -1 for a widget this grid does not hold itself, including one placed in a
        // nested layout.
        if (i < 0)
            continue;
        int linha = 0, coluna = 0, l = 0, c = 0;
        g->getItemPosition(i, &linha, &coluna, &l, &c);
        // A control in column 0 has no left neighbour, and an empty cell gives a null item. Either
        // case, like a neighbour that is not a QLabel, ends as an empty string, so the caller's
        // comparison fails instead of the test crashing.
        QLayoutItem *item = coluna > 0 ? g->itemAtPosition(linha, coluna - 1) : nullptr;
        auto *rotulo = item ? qobject_cast<QLabel *>(item->widget()) : nullptr;
        return rotulo ? rotulo->text() : QString();
    }
    return {};
}

} // namespace

// Opens the views one after another from a table, looks up each control by its object name and
// compares the label on its left, then closes the view with Esc. A failed ASSERT leaves the whole
// test, so the views after it go unchecked.
TEST(PainelSituacao, CadaVistaGuardaSeusNomesELegendas)
{
    formteste::Preparar();
    // The lists are a selection for each view, and an empty counter list, as for TfrmAlvaras, just
    // skips the counter loop.
    const Vista vistas[] = {
        {"TfrmSituacaoImpostos",
         TFormClass::Of<TfrmSituacaoImpostos>(QStringLiteral("TfrmSituacaoImpostos")),
         {{"Tipo", "cbTipo"},
          {"Status", "cbStatus"},
          {"Mês Compet", "dtpCompetencia"},
          {"Pessoa", "edtPessoa"},
          {"Cidade", "edtCidade"},
          {"CNAE", "edtAtividade"},
          {"Responsável", "cbResponsavel"},
          {"Situação", "cbSituacao"}},
         {{"Sem imposto(s)", "pSemImposto"}, {"Pago(s) atrasado", "pPagoAtrasado"}, {"Arquivado(s)", "pArquivado"}}},
        {"TfrmSituacaoParcelamento",
         TFormClass::Of<TfrmSituacaoParcelamento>(QStringLiteral("TfrmSituacaoParcelamento")),
         {{"Empresa", "edtPessoa"},
          {"Mês de compência", "dtpCompetencia"},
          {"Status", "cbStatus"},
          {"Responsável", "cbResponsavel"},
          {"Tipo Parcelamento", "cbTipoParcelamento"},
          {"Situação", "cbSituacao"}},
         {{"Emitido(s)", "pEmitido"}, {"Em Transito", "pEmTransito"}, {"Arquivado(s)", "pArquivado"}}},
        {"TfrmSituacaoObrigacoes",
         TFormClass::Of<TfrmSituacaoObrigacoes>(QStringLiteral("TfrmSituacaoObrigacoes")),
         {{"Empresa", "edtPessoa"},
          {"Mês de compência", "dtpCompetencia"},
          {"Status", "cbStatus"},
          {"Responsável", "cbResponsavel"},
          {"Obrigação", "cbObrigacao"},
          {"Situação", "cbSituacao"}},
         {{"Isento(s)", "pIsento"}, {"Concluído(s)", "pConcluido"}, {"Encerrado(s)", "pEncerrado"}}},
        {"TfrmAlvaras",
         TFormClass::Of<TfrmAlvaras>(QStringLiteral("TfrmAlvaras")),
         {{"Pessoa", "edtPessoa"},
          {"Cidade", "edtCidade"},
          {"Tipo", "cbTipo"},
          {"Status", "cbStatus"},
          {"Responsável", "cbResponsavel"},
          {"Alvará/Licença", "cbAlvara"},
          {"Comunicado", "cbComunicado"},
          {"Situação", "cbSituacao"},
          {"Pendências", "edtPendencia"}},
         {}},
    };
    for (const Vista &v : vistas) {
        SCOPED_TRACE(v.Classe);
        // QPointer turns null when the form is destroyed, which lets the checks after Esc tell a
        // deleted form from a hidden one.
        QPointer<QWidget> f = MDI->CriaForm(v.Tipo);
        ASSERT_NE(f, nullptr);
        formteste::Processar();
        for (const auto &[rotulo, nome] : v.Filtros) {
            SCOPED_TRACE(nome);
            QWidget *w = f->findChild<QWidget *>(QString::fromLatin1(nome));
            ASSERT_NE(w, nullptr);
            // Converted to std::string so that the caption is compared by its UTF-8 content,
            // accents included, and not by pointer.
            EXPECT_EQ(RotuloAoLado(f, w).toStdString(), rotulo);
        }
        for (const auto &[legenda, nome] : v.Contadores) {
            SCOPED_TRACE(nome);
            auto *p = f->findChild<QLabel *>(QString::fromLatin1(nome));
            ASSERT_NE(p, nullptr);
            // No filter has been run yet, so the counter must still show its starting zero.
            EXPECT_EQ(p->text().toStdString(), "0");
            EXPECT_EQ(RotuloAoLado(f, p).toStdString(), legenda);
        }
        for (const auto &[nome, texto] : {std::pair{"BtnFiltrar", "Filtrar"}, std::pair{"BtnLimpar", "Limpar"},
                                          std::pair{"BtnPrint", "Imprimir"}, std::pair{"BtnSair", "Sair"}}) {
            auto *b = f->findChild<QPushButton *>(QString::fromLatin1(nome));
            ASSERT_NE(b, nullptr) << nome;
            EXPECT_EQ(b->text().toStdString(), texto);
        }
        formteste::Tecla(f, Qt::Key_Escape);
        formteste::Processar();
        // Either outcome counts as closed: the form deleted or merely hidden. The null test has to
        // come first, because isVisible may not be called through a null pointer.
        EXPECT_TRUE(f.isNull() || !f->isVisible());
        // A form that outlived Esc is closed here, so that it does not stay open while the next
        // view is tested.
        if (f)
            f->close();
        formteste::Processar();
    }
}
