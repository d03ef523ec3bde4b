// One of a client's six permits on the client record: whether the client
// holds it, its dates, the "Comunicado" mark and the list of pending items
// (template codes joined by ","), over the DM1 dataset of its kind. The
// dependent controls are enabled only while the answer is "Sim".
#pragma once

#include <QGroupBox>
#include <functional>

class QPushButton;
class TDBCheckBoxEx;
class TDBDateEditEx;
class TDBRadioGroupEx;
class TEditEx;
namespace data
{
class DataSource;
class Query;
} // namespace data

// Answers of the permit radios: 0 "Sim", 1 "Não".
inline constexpr int AlvaraSim = 0;
inline constexpr int AlvaraNao = 1;

class TAlvaraPessoa : public QGroupBox
{
    Q_OBJECT
public:
    // aSufixo names the controls: dbrgAlva<aSufixo>, edtPend<aPendencia>, btnPend<aPendencia>.
    TAlvaraPessoa(QWidget *parent, int aTipo, data::DataSource *aFonte, const QString &aLegenda, const QString &aSufixo,
                  const QString &aPendencia);

    const int Tipo;
    data::Query *Dados;
    TDBRadioGroupEx *rgAlvara;
    QWidget *pnSim; // enabled exactly when the answer is "Sim"
    TDBDateEditEx *dtProtocolo, *dtEmissao, *dtValidade;
    TEditEx *edtPend;
    QPushButton *btnPend;
    TDBCheckBoxEx *ckComunicado;
    // Where the kinds with extra controls put them: inside pnSim, and beside
    // the answer for controls that are always enabled.
    QWidget *pnExtras;
    class QVBoxLayout *ColunaSempre;

    // The answer: AlvaraSim, AlvaraNao or -1 when not answered.
    int Resposta() const;
    // The change handler: enables the dependent controls and, when the answer
    // is "Não", clears the dates and the pending list.
    void Aplicar();
    // Runs Aplicar after every answer while this says so (bAlvaraAlt).
    std::function<bool()> Ativo;
    // Clears further fields when the answer becomes "Não".
    std::function<void()> AoNegar;

    // A radio of two answers "Sim"/"Não" over a column of the same dataset.
    static TDBRadioGroupEx *SimNao(QWidget *aPai, const QString &aNome, const QString &aLegenda,
                                   data::DataSource *aFonte, const QString &aCampo);
    static TDBDateEditEx *Data(QWidget *aPai, data::DataSource *aFonte, const QString &aCampo);
};
