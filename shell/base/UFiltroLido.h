// The filter a window's rows were read with, as its controls showed it. The
// operator changes a control and the window reads its rows again; a read
// that fails keeps the rows it had (Query::ReopenWith), so the controls go
// back to what those rows were read with, and no action of the window takes
// rows of one filter while it shows another.
//
//     FFiltro.Acompanhar({cbFuncionario, dtpInicio, dtpFim, edtPessoa});
//     ...
//     FFiltro.Ler([&] { SQLAddWhere(*zqProcessos, condicao); });
#pragma once

#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <vector>

class TFiltroLido
{
public:
    using TValor = std::function<QVariant()>;
    using TRepor = std::function<void(const QVariant &)>;

    // Controls that make up the filter: combos (by the item shown), date
    // edits, line edits, labels (a counter's caption), radio groups.
    void Acompanhar(std::initializer_list<QWidget *> aControles);
    // Anything else the filter is made of (a code kept beside its edit).
    void Acompanhar(TValor aValor, TRepor aRepor);

    // Runs the filter's read. Read, what the controls show now is the rows'
    // filter. Failed, they are put back as the last read left them, without
    // running their change handlers, and the error goes on.
    void Ler(const std::function<void()> &aLer);

private:
    // The rows' filter shown again (the last read's), as after a failed read.
    void Voltar();

    struct TParte {
        TValor Valor;
        TRepor Repor;
        QVariant Lido;
    };
    std::vector<TParte> FPartes;
    bool FLido = false; // any read of the window worked
};
