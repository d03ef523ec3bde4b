/*
 * Builds the common frame of the status views and the behaviour that goes with it. Free functions
 * make the filter controls, the counter legends and the scrolling band, while TFormSituacao adds
 * the grid over a memory table and the button bar, both driven by callbacks of the concrete view.
 * A view fills its table inside ExecutarFiltro, and its cell callback can ask
 * CampoSituacaoDaCelula for the hidden field that decides a cell's colours, which relies on fields
 * being laid out in pairs.
 */
#include "UPainelSituacao.h"

#include "ButtonEditEx.h"
#include "DBGridEx.h"
#include "DataSet.h"
#include "DataSource.h"
#include "DatasetModel.h"
#include "MemTable.h"
#include "UGlobais.h"
#include "UListaAuxiliarConfig.h"
#include "UString.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>

#include <stdexcept>
#include <string>

QStringList ItensStatusCliente()
{
    return {QStringLiteral("-Todos"),       QStringLiteral("[E] Em Proc. Abertura"),
            QStringLiteral("[A] Ativo"),    QStringLiteral("[I] Inativo"),
            QStringLiteral("[S] Suspensa"), QStringLiteral("[P] Em Proc. Baixa"),
            QStringLiteral("[B] Baixada"),  QStringLiteral("[D] Desvinculada")};
}

QStringList ItensTipoCliente()
{
    return {QStringLiteral("-Todos"), QStringLiteral("[J] Jurídica"), QStringLiteral("[F] Física"),
            QStringLiteral("[C] CEI")};
}

// Only month and year are shown, but the control still holds a full date with a day. Code reading
// it should normalise the day rather than count on the first.
QDateEdit *NovaCompetenciaFiltro(QWidget *aDono)
{
    auto *d = new QDateEdit(aDono);
    d->setObjectName(QStringLiteral("dtpCompetencia"));
    d->setDisplayFormat(QStringLiteral("MM/yyyy"));
    return d;
}

void ExecutarFiltro(data::DataSet &aTabela, const char *aOrigem, const std::function<void()> &aPassos)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    aTabela.DisableControls();
    // Set up before the steps run, so the grid is attached again and the cursor restored both on
    // the normal end and when the error below is thrown.
    const auto fim = qScopeGuard([&aTabela] {
        aTabela.EnableControls();
        QApplication::restoreOverrideCursor();
    });
    try {
        aPassos();
    } catch (const std::exception &e) {
        // The new error is a plain runtime_error: the caller gets the text, but no longer the
        // original type or a database code it carried.
        throw std::runtime_error(std::string(aOrigem) + ":\r" + e.what());
    }
}

// A pair takes two grid columns, aColuna and the next, so callers advance by two: 0, 2, 4. The
// caption gets the control's own parent.
void RotuloFiltro(QGridLayout *aGrade, const QString &aTexto, QWidget *aControle, int aLinha, int aColuna)
{
    aGrade->addWidget(new QLabel(aTexto, aControle->parentWidget()), aLinha, aColuna);
    aGrade->addWidget(aControle, aLinha, aColuna + 1);
}

TPainelMes NovoPainelMes(QWidget *aDono, QGridLayout *aFiltros, const QString &aNomeEscolha,
                         const QString &aLegendaEscolha)
{
    TPainelMes p{};
    p.edtPessoa = NovaBuscaFiltro(aDono, QStringLiteral("edtPessoa"), QStringLiteral(". . ."));
    p.dtpCompetencia = NovaCompetenciaFiltro(aDono);
    p.cbStatus = NovoComboFiltro(aDono, QStringLiteral("cbStatus"));
    p.cbResponsavel = NovoComboFiltro(aDono, QStringLiteral("cbResponsavel"));
    p.cbEscolha = NovoComboFiltro(aDono, aNomeEscolha);
    p.cbSituacao = NovoComboFiltro(aDono, QStringLiteral("cbSituacao"));
    RotuloFiltro(aFiltros, QStringLiteral("Empresa"), p.edtPessoa, 0, 0);
    RotuloFiltro(aFiltros, QStringLiteral("Mês de compência"), p.dtpCompetencia, 0, 2);
    RotuloFiltro(aFiltros, QStringLiteral("Status"), p.cbStatus, 0, 4);
    RotuloFiltro(aFiltros, QStringLiteral("Responsável"), p.cbResponsavel, 1, 0);
    RotuloFiltro(aFiltros, aLegendaEscolha, p.cbEscolha, 1, 2);
    RotuloFiltro(aFiltros, QStringLiteral("Situação"), p.cbSituacao, 1, 4);
    return p;
}

QLabel *NovoPainelContador(QWidget *aDono, const QString &aNome, const QColor &aFundo, const QColor &aTexto,
                           int aLargura)
{
    auto *p = new QLabel(QStringLiteral("0"), aDono);
    p->setObjectName(aNome);
    p->setAlignment(Qt::AlignCenter);
    p->setMinimumWidth(aLargura);
    p->setStyleSheet(QStringLiteral("background-color: %1; color: %2;").arg(aFundo.name(), aTexto.name()));
    return p;
}

QGridLayout *NovaLegendaContadores(QWidget *aDono, const QList<TItemLegenda> &aItens, std::span<QLabel *> aPaineis)
{
    // Two lines of legends: nine of them side by side need more than a
    // 1366-pixel screen gives, and a legend cut off is a colour unexplained.
    auto *grade = new QGridLayout;
    const int porLinha = int((aItens.size() + 1) / 2);
    for (qsizetype i = 0; i < aItens.size(); ++i) {
        const TItemLegenda &it = aItens[i];
        QLabel *painel = NovoPainelContador(aDono, it.Painel, it.Fundo, it.Texto);
        const int linha = int(i) / std::max(1, porLinha), coluna = 2 * (int(i) % std::max(1, porLinha));
        grade->addWidget(new QLabel(it.Legenda, aDono), linha, coluna, Qt::AlignRight | Qt::AlignVCenter);
        grade->addWidget(painel, linha, coluna + 1);
        if (size_t(i) < aPaineis.size())
            aPaineis[size_t(i)] = painel;
    }
    // The empty column after the last pair takes the spare width, which keeps the pairs together
    // on the left.
    grade->setColumnStretch(2 * porLinha, 1);
    return grade;
}

// The colours are kept as data of the item itself, so clearing and refilling the combo loses them
// and they must be painted again.
void PintarItemFiltro(QComboBox *aCombo, int aItem, const QColor &aFundo, const QColor &aTexto)
{
    aCombo->setItemData(aItem, aFundo, Qt::BackgroundRole);
    aCombo->setItemData(aItem, aTexto, Qt::ForegroundRole);
}

void SelecionarOperadorLogado(QComboBox *aCombo)
{
    QStringList itens;
    for (int i = 0; i < aCombo->count(); ++i)
        itens << aCombo->itemText(i);
    // A negative index would clear the combo's selection in Qt, so it is raised to 0, the first
    // item.
    aCombo->setCurrentIndex(std::max(0, IndiceDoCodigo(itens, IdOperadorLogado, 0, true)));
}

data::Field *CampoSituacaoDaCelula(TDBGridEx *aGrade, data::DataSet &aTabela, int aColuna, int aPapel, int aPrimeira)
{
    if (aPapel != Qt::BackgroundRole && aPapel != Qt::ForegroundRole)
        return nullptr;
    // Each column is a pair: the shown field, then the hidden one.
    const data::Field *f = aGrade->DatasetModel()->FieldOfColumn(aColuna);
    // Index / 2 is the number of the pair. With aPrimeira 2, field 2 is pair 1 and gets no colour,
    // while field 4 is pair 2 and answers field 5.
    if (!f || f->Index() / 2 < aPrimeira)
        return nullptr;
    return aTabela.FieldAt(f->Index() + 1);
}

TFormSituacao::TFormSituacao(QWidget *parent) : TFormFilho(parent)
{
    // The default look-up opens with this form as its owner; assigning ListaAuxiliar after
    // construction replaces it.
    ListaAuxiliar = [this](const QString &legenda, const QStringList &sql) {
        return EscolherNaListaAuxiliar(this, legenda, sql);
    };
}

TFormSituacao::~TFormSituacao() = default;

// Esc is consumed here and does not reach the base form; every other key is left to TFormFilho.
bool TFormSituacao::FormKeyDown(QKeyEvent *Key)
{
    if (Key->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return TFormFilho::FormKeyDown(Key);
}

QWidget *TFormSituacao::NovaBarraFiltro(const std::function<void()> &aFiltrar, const std::function<void()> &aLimpar,
                                        const std::function<void()> &aImprimir)
{
    QWidget *barra = nullptr, *item = nullptr;
    QHBoxLayout *botoes = NovaBarraBotoes(barra);
    BtnFiltrar = NovoBotao(botoes, QStringLiteral("BtnFiltrar"), QStringLiteral("Filtrar"), {}, item);
    BtnLimpar = NovoBotao(botoes, QStringLiteral("BtnLimpar"), QStringLiteral("Limpar"), {}, item);
    BtnPrint = NovoBotao(botoes, QStringLiteral("BtnPrint"), QStringLiteral("Imprimir"), {}, item);
    BtnSair = NovoBotao(botoes, QStringLiteral("BtnSair"), QStringLiteral("Sair"), {}, item);
    // The actions are captured by value because the buttons outlive this call; a captured
    // reference could point to a function object already gone.
    SetClique(BtnFiltrar, [aFiltrar](QObject *) { aFiltrar(); });
    SetClique(BtnLimpar, [aLimpar](QObject *) { aLimpar(); });
    SetClique(BtnPrint, [aImprimir](QObject *) { aImprimir(); });
    SetClique(BtnSair, [this](QObject *) { close(); });
    return barra;
}

// The table, its source and the grid are all children of the form, which deletes them. aTabela and
// aFonte are assigned before the grid is wired, so callbacks that use the view's members find them
// set.
TDBGridEx *TFormSituacao::NovaGradeSituacao(data::MemTable *&aTabela, data::DataSource *&aFonte,
                                            const std::function<QVariant(int, int)> &aCelula,
                                            const std::function<void(int)> &aTitulo)
{
    aTabela = new data::MemTable(this);
    aTabela->setObjectName(QStringLiteral("cdsSituacao"));
    aFonte = new data::DataSource(this);
    aFonte->SetDataSet(aTabela);
    auto *grade = new TDBGridEx(this);
    grade->setObjectName(QStringLiteral("DBGridEx1"));
    grade->SetDataSource(aFonte);
    grade->DatasetModel()->SetCellData(
        [aCelula](data::DataSet &, int, int coluna, int papel) { return aCelula(coluna, papel); });
    connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this, aTitulo](int coluna) { Proteger([&] { aTitulo(coluna); }); });
    return grade;
}

QWidget *FaixaRolante(QWidget *aDono, QLayout *aConteudo)
{
    auto *faixa = new QWidget;
    faixa->setLayout(aConteudo);
    auto *rolagem = new QScrollArea(aDono);
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rolagem->setWidgetResizable(true);
    rolagem->setWidget(faixa);
    // The height is fixed once from the content's size hint, plus room for the horizontal bar so
    // that it doesn't cover the content. The layout must therefore be complete before the call:
    // with the vertical bar off, anything added later that makes it taller would be cut.
    rolagem->setFixedHeight(faixa->sizeHint().height() + rolagem->horizontalScrollBar()->sizeHint().height());
    return rolagem;
}
