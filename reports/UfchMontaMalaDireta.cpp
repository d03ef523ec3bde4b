/*
 * Edits a letter template and inserts merge-field placeholders into its text. CarregaCampos fills
 * the field list once, from the constructor. When the memo loses focus, dbmTextoExit stores the
 * caret as a displayed line and column, since choosing a field moves the focus to the list;
 * lbCamposDblClick turns that pair back into a text position. Until the memo has lost focus once,
 * both are 0 and the placeholder goes to the start of the text.
 */
#include "UfchMontaMalaDireta.h"

#include "DBEditEx.h"
#include "DBMemoEx.h"
#include "ListBoxEx.h"
#include "Query.h"
#include "UDM1.h"
#include "UMalaDireta.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QTextBlock>

TfchMontaMalaDireta::TfchMontaMalaDireta(QWidget *parent) : TfchBase(parent)
{
    setWindowTitle(QStringLiteral("Ficha de montagem de mala direta"));
    DBENumReg->SetDataSource(DM1->dsMalaDireta);
    DBENumReg->SetDataField(QStringLiteral("idMalaDireta"));
    auto *g = new QGridLayout(Conteudo);
    DBEdit1 = new TDBEditEx(Conteudo);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->SetDataSource(DM1->dsMalaDireta);
    DBEdit1->SetDataField(QStringLiteral("descricao"));
    g->addWidget(new QLabel(QStringLiteral("Descrição"), Conteudo), 0, 0);
    g->addWidget(DBEdit1, 1, 0);
    dbmTexto = new TDBMemoEx(Conteudo);
    dbmTexto->setObjectName(QStringLiteral("dbmTexto"));
    dbmTexto->SetDataSource(DM1->dsMalaDireta);
    dbmTexto->SetDataField(QStringLiteral("texto"));
    dbmTexto->setFont(QFont(QStringLiteral("Courier New"), 10));
    dbmTexto->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    dbmTexto->installEventFilter(this);
    g->addWidget(new QLabel(QStringLiteral("Texto"), Conteudo), 2, 0);
    g->addWidget(dbmTexto, 3, 0);
    lbCampos = new TListBoxEx(Conteudo);
    lbCampos->setObjectName(QStringLiteral("lbCampos"));
    lbCampos->installEventFilter(this);
    g->addWidget(new QLabel(QStringLiteral("Campos"), Conteudo), 2, 1);
    g->addWidget(lbCampos, 3, 1);
    g->setRowStretch(3, 1);
    g->setColumnStretch(0, 1);
    // Proteger wraps the call here and in the Space branch of eventFilter, so both ways of
    // inserting run alike.
    connect(lbCampos, &QListWidget::itemDoubleClicked, this, [this] { Proteger([this] { lbCamposDblClick(); }); });
    CarregaCampos();
}

void TfchMontaMalaDireta::CarregaCampos()
{
    data::Query q;
    q.SetConnection(DM1->FDConnection);
    // The condition is never true, so the query brings no rows but still describes its columns,
    // which is all the list needs. The names offered thus follow the merge SELECT itself.
    q.SetSQL(SQLMalaDireta(true) << QStringLiteral("WHERE (1=2)"));
    q.Open();
    lbCampos->clear();
    for (const auto &f : q.Fields())
        lbCampos->addItem(f->FieldName());
}

void TfchMontaMalaDireta::dbmTextoExit()
{
    // the line and column as the memo shows them: a wrapped line counts as a line
    const QTextCursor c = dbmTexto->textCursor();
    const QTextBlock bloco = c.block();
    const int noBloco = c.positionInBlock();
    FLinha = 0;
    // Adds up the displayed lines of the paragraphs before the caret's. If the first paragraph
    // wraps into 3 lines and the caret is on the second line of the next one, FLinha becomes 3 + 1
    // = 4. A block not laid out yet reports 0 lines and is counted as 1.
    for (QTextBlock b = dbmTexto->document()->begin(); b != bloco; b = b.next())
        FLinha += std::max(1, b.layout() ? b.layout()->lineCount() : 1);
    const QTextLine linha = bloco.layout() ? bloco.layout()->lineForTextPosition(noBloco) : QTextLine();
    FLinha += linha.isValid() ? linha.lineNumber() : 0;
    // The column counts from the start of the displayed line; without a valid line it counts from
    // the start of the paragraph.
    FColuna = linha.isValid() ? noBloco - linha.textStart() : noBloco;
}

void TfchMontaMalaDireta::lbCamposDblClick()
{
    QListWidgetItem *item = lbCampos->currentItem();
    if (!item)
        return;
    const QString marca = QStringLiteral("<<") + item->text() + QStringLiteral(">>");
    // back from the remembered displayed line to its place in the text
    int resta = FLinha;
    QTextBlock b = dbmTexto->document()->begin();
    // Walks the paragraphs, taking off their displayed lines: with 4 remembered and a first
    // paragraph of 3 lines, resta is 1 and the second paragraph is the target. The loop stops at
    // the last block, so b stays valid even when the text has become shorter.
    for (; b.isValid() && b.next().isValid(); b = b.next()) {
        const int linhas = std::max(1, b.layout() ? b.layout()->lineCount() : 1);
        if (resta < linhas)
            break;
        resta -= linhas;
    }
    int posicao = b.position();
    if (b.layout() && resta < b.layout()->lineCount())
        posicao += b.layout()->lineAt(resta).textStart();
    // A block's length includes its separator, hence the -1. A paragraph at position 20 with 10
    // characters has length 11, so the caret can go no further than 30, its end.
    posicao = std::min(posicao + FColuna, b.position() + int(b.length()) - 1);
    QTextCursor c(dbmTexto->document());
    c.setPosition(posicao);
    c.insertText(marca);
    // the text goes back into the record's field as the operator's change would
    data::DataSet *d = DataSetDoControle(DBENumReg);
    // The memo was changed by code, so the dataset is put into edit state here before its field
    // can be set; a record already being edited or inserted is left as it is.
    if (!d->Editing())
        d->Edit();
    d->FieldByName(QStringLiteral("texto"))->SetAsString(dbmTexto->toPlainText());
}

bool TfchMontaMalaDireta::eventFilter(QObject *watched, QEvent *event)
{
    // The event is only observed and still goes on to the base class, so the memo handles its loss
    // of focus as usual.
    if (watched == dbmTexto && event->type() == QEvent::FocusOut)
        dbmTextoExit();
    // Space is consumed here, so the list doesn't also apply its own action for that key.
    if (watched == lbCampos && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        Proteger([this] { lbCamposDblClick(); });
        return true;
    }
    return TfchBase::eventFilter(watched, event);
}
