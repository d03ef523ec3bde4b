/*
 * Prints labels for candidates picked from a grid into a print list, whose entries are texts
 * carrying their own code. The candidates are by default a private copy of another list's query,
 * so moving through them does not move that list. CandidatosDaLista names the source, and
 * LerCandidatos makes or refreshes the copy at each activation. Adding goes through Adicionar,
 * which keeps codes unique; printing extracts the codes again with Ids and passes them to Linhas
 * for the rows to print.
 */
#include "UrptEtiqueta.h"

#include "DataSet.h"
#include "DataSource.h"
#include "ImpressoraEtiqueta.h"
#include "ListBoxEx.h"
#include "Query.h"
#include "SpinEditEx.h"
#include "UConfigMiniImpressora.h"
#include "UDM1.h"
#include "UGlobais.h"
#include "UGradeDados.h"
#include "UMDI.h"
#include "UMensagem.h"
#include "UString.h"
#include "UfrmConfigEtiqueta.h"

#include <QApplication>
#include <QDate>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <memory>

TrptEtiqueta::TrptEtiqueta(const QString &NomeLista, const QString &RotuloLista, QWidget *parent) : TFormFilho(parent)
{
    setWindowTitle(QStringLiteral("Impressão de etiquetas"));
    auto *corpo = new QVBoxLayout(this);
    auto *listas = new QHBoxLayout;
    cxGrid1 = new TGradeDados(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    listas->addWidget(cxGrid1, 3);
    auto *direita = new QVBoxLayout;
    lblLista = new QLabel(RotuloLista, this);
    lbLista = new TListBoxEx(this);
    lbLista->setObjectName(NomeLista);
    direita->addWidget(lblLista);
    direita->addWidget(lbLista, 1);
    listas->addLayout(direita, 2);
    corpo->addLayout(listas, 1);

    // The bar is one widget; each button comes in a holder of its own.
    QWidget *lcBotoes = nullptr, *item = nullptr;
    QHBoxLayout *barra = NovaBarraBotoes(lcBotoes);
    BtnAdicionarTodos =
        NovoBotao(barra, QStringLiteral("BtnAdicionarTodos"), QStringLiteral("Adicionar Todos"), {}, item);
    BtnRemoverTodos = NovoBotao(barra, QStringLiteral("BtnRemoverTodos"), QStringLiteral("Remover Todos"), {}, item);
    auto *lblCopias = new QLabel(QStringLiteral("Qtde. Copias: "), lcBotoes);
    lblCopias->setObjectName(QStringLiteral("lblCopias"));
    barra->addWidget(lblCopias);
    seCopias = new TSpinEditEx(lcBotoes);
    seCopias->setObjectName(QStringLiteral("seCopias"));
    seCopias->setDecimals(0);
    seCopias->setRange(1, 99);
    seCopias->SetValue(1);
    lblCopias->setBuddy(seCopias);
    barra->addWidget(seCopias);
    BtnConfigurar = NovoBotao(barra, QStringLiteral("BtnConfigurar"), QStringLiteral("Configurar Etiqueta"), {}, item);
    BtnImprimir = NovoBotao(barra, QStringLiteral("BtnImprimir"), QStringLiteral("Imprimir"), {}, item);
    BtnSair = NovoBotao(barra, QStringLiteral("BtnSair"), QStringLiteral("Sair"), {}, item);
    corpo->addWidget(lcBotoes);

    SetClique(BtnAdicionarTodos, [this](QObject *) { Proteger([this] { BtnAdicionarTodosClick(); }); });
    SetClique(BtnRemoverTodos, [this](QObject *) { lbLista->clear(); });
    SetClique(BtnConfigurar, [this](QObject *) { BtnConfigurarClick(); });
    SetClique(BtnImprimir, [this](QObject *) { BtnImprimirClick(); });
    SetClique(BtnSair, [this](QObject *) { close(); });
    connect(cxGrid1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &i) {
        Proteger([this, i] {
            // Grid rows count from 0 and records from 1, so row 4 is record 5. The record is moved
            // first because AdicionarCandidato takes the current one.
            if (data::DataSet *d = Candidatos(); d && d->Active() && i.isValid())
                d->SetRecNo(i.row() + 1);
            AdicionarCandidato();
        });
    });
    // Deleting a QListWidgetItem also takes it out of its list, so a double click removes the
    // entry.
    connect(lbLista, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *i) { delete i; });
}

void TrptEtiqueta::FormCreate()
{
    TFormFilho::FormCreate();
    // The group selects the label settings that are read for printing and edited by Configurar
    // Etiqueta. Without a logged sector the prefix is followed by "0".
    Grupo = PrefixoGrupo() + (IdSetorLogado.trimmed().isEmpty() ? QStringLiteral("0") : IdSetorLogado.trimmed());
}

void TrptEtiqueta::FormActivate()
{
    TFormFilho::FormActivate();
    // Read at each activation, so changes made in the source list meanwhile appear when the
    // operator comes back.
    Proteger([this] { LerCandidatos(); });
}

data::DataSet *TrptEtiqueta::Candidatos() const
{
    return FCopia;
}

void TrptEtiqueta::CandidatosDaLista(data::Query *Origem)
{
    FOrigem = Origem;
    FFonteCopia = new data::DataSource(this);
    cxGrid1->SetDataSource(FFonteCopia);
}

void TrptEtiqueta::LerCandidatos()
{
    // With no source, or a closed one, the candidates already copied stay as they are.
    if (!FOrigem || !FOrigem->Active())
        return;
    // Another filter or another master: a copy made afresh, as the list's is now.
    if (!FCopia || FCopia->SQL() != FOrigem->SQL() || FCopia->MasterSource() != FOrigem->MasterSource()) {
        // The new copy is completed before it replaces the old one: if Open throws, the unique_ptr
        // frees it and the grid keeps the previous candidates.
        std::unique_ptr<data::Query> nova(DM1->ConsultaPropria(FOrigem->objectName(), this, FOrigem->MasterSource()));
        nova->SetSQL(FOrigem->SQL());
        // Key marks are carried over by field name; a field the copy does not have is skipped.
        for (const auto &f : FOrigem->Fields())
            if (data::Field *c = nova->FindField(f->FieldName()))
                c->SetInKey(f->InKey());
        for (const auto &p : FOrigem->Params())
            nova->ParamByName(p->Name())->SetValue(p->Value());
        nova->Open();
        // The data source turns to the new query before the old one is deleted, so the grid is not
        // left on a freed dataset.
        FFonteCopia->SetDataSet(nova.get());
        delete FCopia;
        FCopia = nova.release();
        return;
    }
    // With the same SQL and master only the parameter values can differ, so the copy is kept and
    // read again.
    for (const auto &p : FOrigem->Params())
        FCopia->ParamByName(p->Name())->SetValue(p->Value());
    FCopia->Refresh();
}

void TrptEtiqueta::ListaTrocada()
{
    try {
        LerCandidatos();
    } catch (...) {
        // After a failed read the old copy would still show the previous list's rows, so it is
        // dropped, detached from the grid first. The error goes on to the caller.
        FFonteCopia->SetDataSet(nullptr);
        delete FCopia;
        FCopia = nullptr;
        throw;
    }
}

bool TrptEtiqueta::FormKeyDown(QKeyEvent *Key)
{
    if (Key->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return TFormFilho::FormKeyDown(Key);
}

void TrptEtiqueta::Adicionar(const QString &Item)
{
    // Entries are compared by code, not by whole text: with "[7] A" in the list, "[7] B" is not
    // added and the first text stays.
    const QString id = ExtrairCodigo(Item);
    for (int i = 0; i < lbLista->count(); ++i)
        if (ExtrairCodigo(lbLista->item(i)->text()) == id)
            return;
    lbLista->addItem(Item);
}

void TrptEtiqueta::AdicionarCandidato()
{
    data::DataSet *d = Candidatos();
    if (d && d->Active() && !d->IsEmpty())
        Adicionar(ItemAtual());
}

void TrptEtiqueta::BtnAdicionarTodosClick()
{
    // The print list is replaced, not extended, and ends up empty when there are no candidates.
    lbLista->clear();
    data::DataSet *d = Candidatos();
    if (!d || !d->Active() || d->IsEmpty())
        return;
    // The loop moves the current record to the end, so its position is noted here and restored
    // afterwards; 0 or less means there was none.
    const int atual = d->RecNo();
    for (d->First(); !d->Eof(); d->Next())
        Adicionar(ItemAtual());
    if (atual > 0)
        d->SetRecNo(atual);
}

void TrptEtiqueta::BtnConfigurarClick()
{
    auto *f = qobject_cast<TfrmConfigEtiqueta *>(
        MDI->CriaForm(TFormClass::Of<TfrmConfigEtiqueta>(QStringLiteral("TfrmConfigEtiqueta"))));
    if (f)
        f->SetConfiguracao(Grupo, 3);
}

QList<qint64> TrptEtiqueta::Ids() const
{
    QList<qint64> ids;
    for (int i = 0; i < lbLista->count(); ++i) {
        bool ok = false;
        // An entry whose code is not a number is left out, so the result can be shorter than the
        // list.
        const qint64 id = ExtrairCodigo(lbLista->item(i)->text()).toLongLong(&ok);
        if (ok)
            ids << id;
    }
    return ids;
}

void TrptEtiqueta::BtnImprimirClick()
{
    Proteger([this] {
        GravarControles(); // copies typed as "1.5" are refused, not printed 15 times
        if (lbLista->count() == 0) {
            ExibirMensagem(QStringLiteral("Nenhum produto foi adicionado a lista de impressão."), windowTitle(),
                           ui::MbIconInformation);
            return;
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The guard restores the cursor on every way out, including the exception thrown below for
        // a missing port.
        const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        data::Connection &c = *DM1->FDConnection;
        const TConfigEtiqueta cfg = TConfigEtiqueta::Ler(Grupo, TConfigEtiqueta::PadraoImpressao(), c);
        if (cfg.porta.isEmpty())
            throw std::runtime_error(
                "A impressora de etiquetas não foi configurada nesta estação.\rUse \"Configurar Etiqueta\".");
        dev::ImpressoraEtiqueta etq;
        etq.Porta = cfg.porta;
        etq.Modelo = cfg.Modelo();
        etq.Dpi = cfg.Dpi();
        etq.Temperatura = cfg.temperatura;
        etq.LimparMemoria = true;
        etq.Mapa = MapaPortasDaEstacao();
        // Activated only once port, model, resolution and port map are set.
        etq.Ativar();
        ImprimirLista(etq, cfg, c);
        etq.Desativar();
    });
}

void TrptEtiqueta::ImprimirLista(dev::ImpressoraEtiqueta &Etq, const TConfigEtiqueta &Cfg, data::Connection &Conexao)
{
    // The codes are taken from the list at this moment, so entries removed before printing are not
    // among the labels.
    ImprimirEtiquetas(Etq, Cfg, Linhas(Ids(), Conexao), int(seCopias->Value()), BarrasPpla());
}

QString MesAno(const QVariant &Data)
{
    // 15 March 2024 gives "03/2024"; a null value or one that is no date gives an empty text.
    return Data.toDate().toString(QStringLiteral("MM/yyyy"));
}
