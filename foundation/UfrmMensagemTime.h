// The timed message form: a message or question whose buttons count the
// seconds down, which may answer by itself when the count ends.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

enum TTipoMensagem { tmtAviso, tmtPergunta, tmtPerguntaAutomatico, tmtAvisoAutomatico };

enum TTipoPelumi { tpelNenhum, tpelCheck, tpelAlerta, tpelAnota, tpelBlock, tpelSurpresa, tpelConvida, tpelAnalisa };

class TfrmMensagemTime : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(int Intervalo READ Intervalo WRITE SetIntervalo)
    Q_PROPERTY(QString Mensagem READ Mensagem WRITE SetMensagem)
    Q_PROPERTY(bool BloquearTudo READ BloquearTudo WRITE SetBloquearTudo)
    Q_PROPERTY(bool MonoEspacado READ MonoEspacado WRITE SetMonoEspacado)

public:
    // Modal results.
    enum { mrOk = 1, mrCancel = 2 };

    explicit TfrmMensagemTime(QWidget *parent = nullptr);

    int Intervalo() const { return m_intervalo; } // seconds; 0: no countdown
    void SetIntervalo(int v) { m_intervalo = v; }
    QString Mensagem() const { return m_mensagem; }
    void SetMensagem(const QString &v);
    TTipoMensagem Tipo() const { return m_tipo; }
    void SetTipo(TTipoMensagem v) { m_tipo = v; }
    bool BloquearTudo() const { return m_bloquearTudo; } // "Cancelar" disabled too while counting
    void SetBloquearTudo(bool v) { m_bloquearTudo = v; }
    bool MonoEspacado() const { return m_monoEspacado; }
    void SetMonoEspacado(bool v) { m_monoEspacado = v; }
    TTipoPelumi Pelumi() const { return m_pelumi; }
    void SetPelumi(TTipoPelumi v) { m_pelumi = v; }

    QLabel *lMensagem;
    QLabel *imgAviso;
    QLabel *imgPergunta;
    QLabel *imgPelumiCheck, *imgPelumiAlerta, *imgPelumiAnota, *imgPelumiBlock, *imgPelumiSurpresa, *imgPelumiConvida,
        *imgPelumiAnalisa;
    QWidget *lcMensagem;
    QWidget *lcPergunta;
    QPushButton *BtnSair;
    QPushButton *BtnCancel;
    QPushButton *BtnOk;
    QTimer *TimerFechar; // one tick a second while counting

public Q_SLOTS:
    void TimerFecharTimer();
    void BtnOkClick();
    void BtnCancelClick();
    void BtnSairClick();
    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // The form closes only through its buttons (no Alt+F4, no close box).
    void closeEvent(QCloseEvent *event) override;

private:
    QLabel *PictureOf(TTipoPelumi p) const;
    void SetCountdownCaptions(int seconds);

    int m_intervalo = 0;
    int m_contador = 0;
    QString m_mensagem;
    TTipoMensagem m_tipo = tmtAviso;
    bool m_bloquearTudo = false;
    bool m_monoEspacado = false;
    TTipoPelumi m_pelumi = tpelNenhum;
    QWidget *m_pictures = nullptr;
};
