// The program's message boxes, the timed message and the password prompts.
// Everything reaches the operator through the prompt service (ui::Prompts()).
#pragma once

#include "Prompt.h"
#include "UfrmMensagemTime.h"

#include <QString>

class QFont;

// The application title stamped on captions.
QString TituloAplicacao();
// caption + " - " + title, unless the caption already holds the title (any letter case).
QString LegendaComTitulo(const QString &aLegenda);

// Shows a message box with an icon and a button set (ui::MbIconError,
// ui::MbYesNo | ui::MbIconQuestion, ...); without aPrimeiroBotaoPadrao the
// second button is the default. Returns the button pressed (ui::IdYes, ...).
ui::PromptButton ExibirMensagem(const QString &aTexto, const QString &aLegenda, ui::PromptFlags aFlags,
                                bool aPrimeiroBotaoPadrao = true);

// Shows the timed message form and waits: ui::IdYes when closed through "Ok",
// ui::IdNo through "Cancelar" or "Sair", ui::IdCancel for any other close, and
// ui::IdNone at once when a timed message is already on screen. Never throws.
ui::PromptButton ExibirMensagemTime(const QString &aMensagem, const QString &aLegenda, int aSegundos,
                                    const QFont *aFonte = nullptr, TTipoMensagem aTipo = tmtAviso,
                                    bool aBloquearTudo = false, bool aMonoEspacado = false,
                                    TTipoPelumi aPelumi = tpelNenhum);
// The timed message on screen, or none.
TfrmMensagemTime *MensagemTimeAberta();

// Masked password prompt (at most 20 characters): true and the typed text in
// aValor when confirmed; aValor unchanged otherwise.
bool InputQuerySenha(const QString &aLegenda, const QString &aPrompt, QString &aValor);
// The typed text when confirmed, otherwise aPadrao.
QString InputBoxSenha(const QString &aLegenda, const QString &aPrompt, const QString &aPadrao);
