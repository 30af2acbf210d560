// Small text routines of the Volare importer. Texts are Windows-1252.
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/tarivoxerror.h"

namespace tarivox::v2k {

// Blanks and control characters removed at both ends.
std::string Trim(std::string_view s);

// The characters an output file name may hold: blank, "(", ")", "-", ".",
// digits, ASCII letters, "_" and the accented Latin letters of the code page
// (not Å, Ø, Ð, Þ, ß and their small forms).
bool CarattereNomeValido(char c);
bool NomeFileValido(std::string_view nome);

// The text on one line: trimmed, LF and CR removed.
std::string TestoSuUnaRiga(std::string_view s);

// The one-line text, cut to 120 characters as the first 57, " ... " and the
// last 58 when it is longer.
std::string DescrizioneRidotta(std::string_view s);

// "code|$|description" split in its two parts; without "|$|" the whole
// trimmed text is the description and the code is empty.
void DividiCodiceDescrizione(std::string_view s, std::string& codice, std::string& descrizione);

// A composition coefficient with eight decimals and "." as decimal
// separator. No thousand separator: the estimating product reads the value
// back as a number.
std::string FormattaQuantita(double x);

// The value of a number column's text as the ODBC driver gives it, when it
// is a finite number: "." the decimal point, a leading "-", an exponent
// allowed, blanks around ignored; read without the locale. "12,50",
// "n.d.", "Inf" and "nan" have none.
std::optional<double> NumeroDelDriver(std::string_view testo);

// The resource type of a Volare item class; 0 for a class not in the table.
int TipoRisorsaClasse(long long codice);

// The importer's error text: the message, one or two CR LF and the error's
// own text in brackets.
std::string TestoErroreVolare(std::string_view messaggio, std::string_view dettaglio, bool dueRighe = false);

// An error as the importer shows it, under its caption "ERRO": a message of
// its own as written, any other failure under "Erro inesperado" with the
// error's text in brackets. Shown through MostraErrore, as every error.
TarivoxError ErroVolare(const std::exception& e);

// A question of the importer (yes/no), under its own captions, task-modal.
int MessaggioVolare(const std::string& testo, const std::string& titolo, unsigned flags);

}  // namespace tarivox::v2k
