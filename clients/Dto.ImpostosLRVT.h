// The two settings of a tax that are stored and edited only: whether its
// guide takes an attachment, and whether it goes into a delivery protocol by
// itself.
#pragma once

#include <array>

enum class TAnexo { Sem = 0, Opcional = 1, Justificavel = 2, Obrigatorio = 3 };
enum class TProtocoloAutomatico { Nao = 0, Apos_geracao = 1, Apos_conferencia = 2 };

// The names of the values, in order (what TConvert converts).
template <class T> struct TNomesEnum;
template <> struct TNomesEnum<TAnexo> {
    static constexpr std::array<const char *, 4> Nomes = {"Sem", "Opcional", "Justificavel", "Obrigatorio"};
};
template <> struct TNomesEnum<TProtocoloAutomatico> {
    static constexpr std::array<const char *, 3> Nomes = {"Nao", "Apos_geracao", "Apos_conferencia"};
};
