/*
 * Edits the label settings of one group and draws a live sample of three labels side by side.
 * SetConfiguracao must come first: it keeps the group's name, reads its settings and passes them
 * to Mostrar, which fills the controls. Valores goes the other way and collects the controls into
 * a TConfigEtiqueta, used both by Desenhar for the sample and by BtnOkClick for storing. A change
 * in any spin edit redraws the sample.
 */
#include "UfrmConfigEtiqueta.h"

#include "EditEx.h"
#include "Prompt.h"
#include "SpinEditEx.h"
#include "UDM1.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace
{

TSpinEditEx *Spin(QWidget *pai, const QString &nome, int minimo, int maximo)
{
    auto *s = new TSpinEditEx(pai);
    s->setObjectName(nome);
    // The edit is built on a double spin box, so decimals are turned off for measures kept as
    // whole numbers.
    s->setDecimals(0);
    s->setRange(minimo, maximo);
    return s;
}

QComboBox *Combo(QWidget *pai, const QString &nome, const QStringList &itens)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(nome);
    c->addItems(itens);
    return c;
}

} // namespace

TfrmConfigEtiqueta::TfrmConfigEtiqueta(QWidget *parent) : TFormFilho(parent)
{
    setWindowTitle(QStringLiteral("Configuração de Etiqueta"));
    auto *corpo = new QVBoxLayout(this);
    auto *campos = new QFormLayout;
    // Only names this workstation's port table knows: the printer is found
    // through the local configuration, never through a path.
    cbPorta = Combo(this, QStringLiteral("cbPorta"), PortasEtiquetaDaEstacao());
    // The position in this list is what gets stored and what is matched with dev::ModeloEtiqueta,
    // so inserting or reordering items would change the meaning of saved settings. The same holds
    // for cbDPI and dev::DpiEtiqueta.
    cbModelo = Combo(this, QStringLiteral("cbModelo"),
                     {QStringLiteral("etqNenhuma"), QStringLiteral("etqPpla"), QStringLiteral("etqPPlb"),
                      QStringLiteral("etqZPLII"), QStringLiteral("etqEpl2")});
    cbModelo->setCurrentIndex(int(dev::ModeloEtiqueta::Pplb));
    cbDPI = Combo(this, QStringLiteral("cbDPI"),
                  {QStringLiteral("dpi203"), QStringLiteral("dpi300"), QStringLiteral("dpi600")});
    cbDPI->setCurrentIndex(int(dev::DpiEtiqueta::Dpi203));
    seQtdeColunas = Spin(this, QStringLiteral("seQtdeColunas"), 1, 99);
    // Shown but not editable: the number of columns is given by the caller of SetConfiguracao.
    seQtdeColunas->setEnabled(false);
    seAvanco = Spin(this, QStringLiteral("seAvanco"), 1, 9999);
    seBorda = Spin(this, QStringLiteral("seBorda"), 1, 10);
    seIntervalo = Spin(this, QStringLiteral("seIntervalo"), 0, 10);
    seLargura = Spin(this, QStringLiteral("seLargura"), 10, 100);
    seAltura = Spin(this, QStringLiteral("seAltura"), 10, 50);
    seMargemSuperior = Spin(this, QStringLiteral("seMargemSuperior"), 1, 10);
    seMargemEsquerda = Spin(this, QStringLiteral("seMargemEsquerda"), 1, 10);
    seTemperatura = Spin(this, QStringLiteral("seTemperatura"), 5, 20);
    edtImagem = new TEditEx(this);
    edtImagem->setObjectName(QStringLiteral("edtImagem"));
    edtImagem->setReadOnly(true);
    btnImagem = new QPushButton(QStringLiteral(". . ."), this);
    btnImagem->setObjectName(QStringLiteral("btnImagem"));
    auto *imagem = new QHBoxLayout;
    imagem->addWidget(edtImagem, 1);
    imagem->addWidget(btnImagem);
    campos->addRow(QStringLiteral("Porta"), cbPorta);
    campos->addRow(QStringLiteral("Modelo"), cbModelo);
    campos->addRow(QStringLiteral("DPI"), cbDPI);
    campos->addRow(QStringLiteral("Q. Colunas"), seQtdeColunas);
    campos->addRow(QStringLiteral("Avanço"), seAvanco);
    campos->addRow(QStringLiteral("Borda"), seBorda);
    campos->addRow(QStringLiteral("Intervalo"), seIntervalo);
    campos->addRow(QStringLiteral("Largura"), seLargura);
    campos->addRow(QStringLiteral("Altura"), seAltura);
    campos->addRow(QStringLiteral("Mrg. Superior"), seMargemSuperior);
    campos->addRow(QStringLiteral("Mrg. Esquerda"), seMargemEsquerda);
    campos->addRow(QStringLiteral("Imagem"), imagem);
    campos->addRow(QStringLiteral("Tempe."), seTemperatura);
    corpo->addLayout(campos);

    // The sample is a drawing, one screen pixel per unit.
    auto *rolagem = new QScrollArea(this);
    rolagem->setMinimumHeight(140);
    // Created without a parent because setWidget below hands it to the scroll area, which then
    // owns it.
    auto *fundo = new QWidget;
    // Room for the largest measures the edits allow: two borders of 10, three labels of 100, two
    // gaps of 10 and 20 spare give 360 by 80. The biggest paper is 340 by 60 and starts at 10,10,
    // so it fits. Raising a maximum above means raising this too.
    fundo->setMinimumSize(2 * 10 + 3 * 100 + 2 * 10 + 20, 50 + 10 + 20);
    pnlPapel = new QFrame(fundo);
    pnlPapel->setObjectName(QStringLiteral("pnlPapel"));
    pnlPapel->setStyleSheet(QStringLiteral("QFrame#pnlPapel { background: #C0C0C0; }"));
    for (int i = 0; i < 3; ++i) {
        pnlEtiqueta[i] = new QFrame(pnlPapel);
        pnlEtiqueta[i]->setObjectName(QStringLiteral("pnlEtiqueta%1").arg(i + 1));
        pnlEtiqueta[i]->setStyleSheet(QStringLiteral("background: white;"));
        lblExemplo[i] = new QLabel(QStringLiteral("EXEMPLO"), pnlEtiqueta[i]);
        lblExemplo[i]->setObjectName(QStringLiteral("lblExemplo%1").arg(i + 1));
    }
    rolagem->setWidget(fundo);
    corpo->addWidget(rolagem, 1);

    QWidget *lcBotoes = nullptr, *item = nullptr;
    QHBoxLayout *barra = NovaBarraBotoes(lcBotoes);
    BtnOk = NovoBotao(barra, QStringLiteral("BtnOk"), QStringLiteral("Ok e Sair"), {}, item);
    BtnSair = NovoBotao(barra, QStringLiteral("BtnSair"), QStringLiteral("Sair"), {}, item);
    corpo->addWidget(lcBotoes);
    SetClique(BtnOk, [this](QObject *) { BtnOkClick(); });
    SetClique(BtnSair, [this](QObject *) { Sair(); });
    SetClique(btnImagem, [this](QObject *) { BtnImagemClick(); });
    // Connected last, when the panels that Desenhar moves already exist.
    for (TSpinEditEx *s : {seQtdeColunas, seAvanco, seBorda, seIntervalo, seLargura, seAltura, seMargemSuperior,
                           seMargemEsquerda, seTemperatura})
        connect(s, &QDoubleSpinBox::valueChanged, this, [this] { Desenhar(); });
}

void TfrmConfigEtiqueta::SetConfiguracao(const QString &Grupo, int qtdeColunas)
{
    FGrupo = Grupo;
    Mostrar(TConfigEtiqueta::Ler(Grupo, TConfigEtiqueta::PadraoDialogo(qtdeColunas), *DM1->FDConnection));
    // Mostrar does not touch this edit; the caller's count is used whatever the group has stored.
    seQtdeColunas->SetValue(qtdeColunas);
    // A spin edit that receives the value it already has emits no signal, so the first drawing
    // cannot be left to the connections.
    Desenhar();
    // What the group holds is nothing typed.
    ComoGravado();
}

void TfrmConfigEtiqueta::Mostrar(const TConfigEtiqueta &c)
{
    // The name is matched without regard to case; a result of -1 means it is not in the list.
    int porta = cbPorta->findText(c.porta, Qt::MatchFixedString);
    if (porta < 0 && !c.porta.isEmpty()) {
        // A name this workstation no longer lists stays visible, to be replaced.
        cbPorta->addItem(c.porta);
        porta = cbPorta->count() - 1;
    }
    // With no port configured, -1 becomes 0 and the first port is selected.
    cbPorta->setCurrentIndex(qMax(0, porta));
    // A stored index outside the list is pulled to its nearest end: with five models, 7 becomes 4
    // and -1 becomes 0.
    cbModelo->setCurrentIndex(qBound(0, c.modelo, cbModelo->count() - 1));
    cbDPI->setCurrentIndex(qBound(0, c.dpi, cbDPI->count() - 1));
    seAvanco->SetValue(c.avanco);
    seBorda->SetValue(c.borda);
    seIntervalo->SetValue(c.intervalo);
    seLargura->SetValue(c.largura);
    seAltura->SetValue(c.altura);
    seMargemSuperior->SetValue(c.margemSuperior);
    seMargemEsquerda->SetValue(c.margemEsquerda);
    edtImagem->setText(c.logoMarca);
    seTemperatura->SetValue(c.temperatura);
}

TConfigEtiqueta TfrmConfigEtiqueta::Valores() const
{
    TConfigEtiqueta c;
    // The port is kept by name, unlike the model and the resolution, so a different order of ports
    // does not disturb it.
    c.porta = cbPorta->currentText();
    c.modelo = cbModelo->currentIndex();
    c.dpi = cbDPI->currentIndex();
    c.qtdeColunas = int(seQtdeColunas->Value());
    c.avanco = int(seAvanco->Value());
    c.borda = int(seBorda->Value());
    c.intervalo = int(seIntervalo->Value());
    c.largura = int(seLargura->Value());
    c.altura = int(seAltura->Value());
    c.margemSuperior = int(seMargemSuperior->Value());
    c.margemEsquerda = int(seMargemEsquerda->Value());
    c.logoMarca = edtImagem->text();
    c.temperatura = int(seTemperatura->Value());
    return c;
}

void TfrmConfigEtiqueta::Desenhar()
{
    const TConfigEtiqueta c = Valores();
    // With border 2, width 30, gap 3 and height 20 the paper is 4 + 90 + 6 = 100 wide and 30 high.
    // The labels start at 2, 35 and 68, and the last ends at 98, which leaves the right border of
    // 2. The extra 10 in height is the 5 above and below each label.
    pnlPapel->setGeometry(10, 10, 2 * c.borda + 3 * c.largura + 2 * c.intervalo, c.altura + 10);
    int esquerda = c.borda;
    for (int i = 0; i < 3; ++i) {
        pnlEtiqueta[i]->setGeometry(esquerda, 5, c.largura, c.altura);
        lblExemplo[i]->move(c.margemEsquerda, c.margemSuperior);
        esquerda += c.largura + c.intervalo;
    }
}

void TfrmConfigEtiqueta::BtnOkClick()
{
    Proteger([this] {
        GravarControles(); // a measure typed as "12.5" is refused, not stored as 12
        // Opened without a label form behind it there is no group to write.
        if (!FGrupo.isEmpty())
            Valores().Gravar(FGrupo, *DM1->FDConnection);
        // An error while storing skips this line, so the form stays open with its values.
        Sair();
    });
}

void TfrmConfigEtiqueta::BtnImagemClick()
{
    ui::PromptRequest r;
    r.Kind = ui::PromptKind::OpenFile;
    r.Caption = QStringLiteral("Logo Marca");
    r.Filter = QStringLiteral("PCX|*.pcx|BMP MonoCromático|*.bmp|IMG|*.img");
    r.Value = edtImagem->text();
    const ui::PromptAnswer a = ui::Prompts().Ask(r);
    // Cancelling the file dialog keeps the current image. The edit is read-only, so the operator
    // changes the path through this button.
    if (a.Button == ui::IdOk && !a.Value.isEmpty())
        edtImagem->setText(a.Value);
}
