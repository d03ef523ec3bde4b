/*
 * Prints one bar-code label for each document in the print list, using the label printer settings
 * of a single fixed group. The constructor adapts the inherited list form and takes its candidates
 * from the shared document query. At print time ImprimirLista reads the listed documents, asks
 * LayoutEtiquetaLivro for drawing commands in the printer language's own units, converts them to
 * millimetres and sends them. The layout function touches neither printer nor database, so
 * positions can be changed there without affecting the printing loop.
 */
#include "UrptEtiquetaLivros.h"

#include "Connection.h"
#include "ImpressoraEtiqueta.h"
#include "ListaSql.h"
#include "Query.h"
#include "SpinEditEx.h"
#include "UCodigoBarras.h"
#include "UConsultasAcervo.h"
#include "UDM1.h"
#include "UGradeDados.h"
#include "UMDI.h"
#include "UString.h"
#include "UfrmConfigEtiqueta.h"

#include <QLabel>

namespace
{

// Shared by FormCreate, PrefixoGrupo and the settings form, so that the settings edited are those
// of the group that prints.
const QString GrupoLivros = QStringLiteral("EtqLRVT_livros");
// The feed after every document label.
constexpr int Avanco = 600;

} // namespace

// Returns the name, date and bar code commands in drawing order. An invalid date gives an empty
// date text.
QList<TComandoEtiquetaLivro> LayoutEtiquetaLivro(const TConfigEtiqueta &Cfg, const QString &RazaoSocial,
                                                 const QDate &DtCadastro, const QString &CodBarras)
{
    const bool ppla = Cfg.Modelo() == dev::ModeloEtiqueta::Ppla;
    const int escala = ppla ? 1 : 10;
    // With a border of 2 and a left margin of 3, x is 5 on PPLA and 50 elsewhere. ImprimirLista
    // multiplies by 1 or 0.1, so both end as 5 mm.
    const double b = Cfg.borda * escala, l = Cfg.margemEsquerda * escala, h = Cfg.altura * escala;
    const double t = Cfg.margemSuperior;
    const double x = b + l;
    const QString data = DtCadastro.toString(QStringLiteral("dd/MM/yyyy"));
    // The font stays at the struct's default; barras likewise leaves the bar widths at their
    // defaults.
    const auto texto = [](double v, double hz, int mult, const QString &s) {
        TComandoEtiquetaLivro c;
        c.Vertical = v;
        c.Horizontal = hz;
        c.MultH = c.MultV = mult;
        c.Texto = s;
        return c;
    };
    const auto barras = [](double v, double hz, double altura, const QString &s) {
        TComandoEtiquetaLivro c;
        c.Barras = true;
        c.Vertical = v;
        c.Horizontal = hz;
        c.Altura = altura;
        c.Texto = s;
        return c;
    };
    // Rows go down the label by subtracting. With a height of 30 and a top margin of 2, y is 28,
    // the date sits at 25 and the bar code at 13. Accents are removed from the name in this branch
    // only.
    if (ppla) {
        // PPLA counts rows from the label's bottom edge.
        const double y = h - t;
        return {texto(y, x, 1, RemoveAcentos(RazaoSocial)), texto(y - 3, x, 1, data), barras(y - 15, x, 9, CodBarras)};
    }
    // Here rows grow downwards in tenths: the step of 50 is 5 mm and the bar height of 75 is 7.5
    // mm. Text is printed at twice the multiplier used on PPLA.
    return {texto(0, x, 2, RazaoSocial), texto(t + 50, x, 2, QStringLiteral("CADASTRO: ") + data),
            barras(t + 100, x, 75, CodBarras)};
}

TrptEtiquetaLivros::TrptEtiquetaLivros(QWidget *parent)
    : TrptEtiqueta(QStringLiteral("lbLivros"), QStringLiteral("Lista de impressão"), parent)
{
    cxGrid1->setObjectName(QStringLiteral("dbgObjetos"));
    BtnAdicionarTodos->setObjectName(QStringLiteral("btnAdicionarTodos"));
    BtnRemoverTodos->setObjectName(QStringLiteral("btnRemoverTodos"));
    BtnConfigurar->setObjectName(QStringLiteral("BitBtn1"));
    BtnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    BtnSair->setObjectName(QStringLiteral("btnSair"));
    // One label per document: no copies to ask for.
    seCopias->hide();
    // The caption has no member to reach it by, so it is found by its text; if the wording "Qtde."
    // changes in the base form, this test must follow.
    for (QLabel *r : seCopias->parentWidget()->findChildren<QLabel *>())
        if (r->text().startsWith(QStringLiteral("Qtde.")))
            r->hide();
    // The query is dereferenced here, so DM1 and its zqDocumentos must exist before this form is
    // created.
    MarcarChaveDocumentos(*DM1->zqDocumentos);
    CandidatosDaLista(DM1->zqDocumentos);
    SetClique(BtnConfigurar, [this](QObject *) { BitBtn1Click(); });
}

// The assignment follows the base call so that it replaces any group chosen there.
void TrptEtiquetaLivros::FormCreate()
{
    TrptEtiqueta::FormCreate();
    // One group for every sector.
    Grupo = GrupoLivros;
}

QString TrptEtiquetaLivros::PrefixoGrupo() const
{
    return GrupoLivros;
}

// Describes the candidate row the cursor is on, for example "[15] Contrato" for document 15 of
// type Contrato.
QString TrptEtiquetaLivros::ItemAtual() const
{
    const data::DataSet *d = Candidatos();
    return QStringLiteral("[%1] %2").arg(d->FieldByName(QStringLiteral("idDocumento"))->AsString(),
                                         d->FieldByName(QStringLiteral("Tipo"))->AsString());
}

QList<TLinhaEtiqueta> TrptEtiquetaLivros::Linhas(const QList<qint64> &, data::Connection &) const
{
    return {};
}

void TrptEtiquetaLivros::BitBtn1Click()
{
    // The cast gives null when the form is missing or of another class, and then nothing is
    // configured.
    if (auto *f = qobject_cast<TfrmConfigEtiqueta *>(
            MDI->CriaForm(TFormClass::Of<TfrmConfigEtiqueta>(QStringLiteral("TfrmConfigEtiqueta")))))
        f->SetConfiguracao(GrupoLivros, 1);
}

void TrptEtiquetaLivros::ImprimirLista(dev::ImpressoraEtiqueta &Etq, const TConfigEtiqueta &Cfg,
                                       data::Connection &Conexao)
{
    // The LEFT JOIN keeps a document whose company is not found; its label then has an empty name.
    // An id listed twice still matches its document once. The loop reads columns by position: 0
    // name, 1 date, 2 number, so the SELECT order must not change alone.
    const data::Rows r =
        Conexao.Query(QStringLiteral("SELECT p.razaoSocial, d.dtCadastro, d.idDocumento FROM documentos d LEFT JOIN "
                                     "pessoas p ON p.idPessoa = d.idEmpresa WHERE d.idDocumento IN (%1) ORDER BY "
                                     "d.idDocumento")
                          .arg(data::ListaNumeros(Ids())));
    // The commands' numbers are millimetres on PPLA and tenths of one elsewhere.
    const double mm = Cfg.Modelo() == dev::ModeloEtiqueta::Ppla ? 1.0 : 0.1;
    for (const QVariantList &l : r.Data) {
        // The whole number goes into the bar code, however long.
        const QString codigo = CodigoBarras(codigo::Documento, l[2].toLongLong());
        for (const TComandoEtiquetaLivro &k : LayoutEtiquetaLivro(Cfg, l[0].toString(), l[1].toDate(), codigo)) {
            // Positions and bar height are lengths and are converted; bar widths, font and
            // multipliers are passed on unscaled. A bar height of 75 becomes 7.5, while the PPLA
            // height of 9 stays 9.
            if (k.Barras)
                Etq.ImprimirBarras(k.Vertical * mm, k.Horizontal * mm, k.Altura * mm, k.Larga, k.Fina, true, k.Texto);
            else
                Etq.ImprimirTexto(k.Vertical * mm, k.Horizontal * mm, k.Fonte, k.MultH, k.MultV, k.Texto);
        }
        // Stays inside the outer loop, so one document's commands are printed before the next
        // one's are sent.
        Etq.Imprimir(1, Avanco);
    }
}
