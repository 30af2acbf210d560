// The program's messages (errors and run warnings of the readers and of the
// shared core) in the language of the running edition. Each has its key in
// the [Messaggi] section of the edition's language file and the program's
// own Italian text (Windows-1252), which the Italian edition shows. A
// message's parts are written %1 to %9 in every language.
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tarivox {

struct Messaggio {
  const char* chiave;
  const char* italiano;
};

// The message in the edition's language with %1, %2… replaced by the given
// parts, in one pass (a part may itself hold "%1").
std::string TestoMessaggio(const Messaggio& m, std::initializer_list<std::string_view> parti = {});

// Parses a language file's text into sections of keys; values are turned
// from UTF-8 into Windows-1252, "\n" in a value into a line break (CR LF).
std::map<std::string, std::map<std::string, std::string>> LeggiFileLingua(const std::string& testoUtf8);

// Loads the language file at `percorso` as the texts of the running edition,
// for a program without the shell's language layer (the test driver).
// Throws TarivoxError when it cannot be read.
void CaricaFileLingua(const std::string& percorso);

namespace msg {
inline constexpr Messaggio ErroreImprevisto{"ErroreImprevisto", "Errore imprevisto"};
inline constexpr Messaggio CartellaNonEsiste{"CartellaNonEsiste", "La cartella \"%1\" non esiste."};
inline constexpr Messaggio NessunFileValido{"NessunFileValido", "Non sono presenti file validi per la conversione"};
inline constexpr Messaggio NessunaVoce{"NessunaVoce",
                                       "Nel file da convertire non \xE8 stata trovata nessuna voce di prezzario."};
inline constexpr Messaggio ElementoXMLMalformato{"ElementoXMLMalformato",
                                                 "Errore: Carattere %1. L'elemento XML \"%2\" non \xE8 ben formato!"};
inline constexpr Messaggio AttributoXMLMalformato{
    "AttributoXMLMalformato", "Errore: Carattere %1. L'attributo XML \"%2\" non \xE8 ben formato!"};
inline constexpr Messaggio AttributoNonIntero{"AttributoNonIntero",
                                              "Il valore \"%1\" dell'attributo XML \"%2\" non \xE8 un numero intero."};
inline constexpr Messaggio AttributoNonBooleano{
    "AttributoNonBooleano", "Il valore \"%1\" dell'attributo XML \"%2\" non \xE8 un valore logico (true, false o un numero)."};
// The parts of a place (Platform's TestoLuogo reads them by these keys).
inline constexpr Messaggio LuogoFile{"LuogoFile", "File"};
inline constexpr Messaggio LuogoTabella{"LuogoTabella", "Tabella"};
inline constexpr Messaggio LuogoRiga{"LuogoRiga", "Riga"};
inline constexpr Messaggio LuogoCampo{"LuogoCampo", "Campo"};
// A registry option the form cannot express, and the test driver's usage
// errors.
inline constexpr Messaggio OpzioneSconosciuta{"OpzioneSconosciuta", "opzione sconosciuta per %1: %2 (opzioni: %3)"};
inline constexpr Messaggio OpzioneSconosciutaSenzaOpzioni{"OpzioneSconosciutaSenzaOpzioni",
                                                         "opzione sconosciuta per %1: %2 (il form non ha opzioni)"};
inline constexpr Messaggio OpzioneValoreNonAmmesso{"OpzioneValoreNonAmmesso",
                                                   "%1: valore \"%2\" non ammesso (valori: %3)"};
inline constexpr Messaggio OpzioneNumeroNonAmmesso{"OpzioneNumeroNonAmmesso",
                                                   "%1: valore \"%2\" non ammesso (un numero intero da %3 a %4)"};
inline constexpr Messaggio OpzioneListaNonAmmessa{
    "OpzioneListaNonAmmessa",
    "%1: valore \"%2\" non ammesso (in un elemento di una lista \",\" si scrive \"\\,\" e \"\\\" si scrive "
    "\"\\\\\")"};
inline constexpr Messaggio UsoRiga{"UsoRiga",
                                   "uso: tarivox-run --caption \"<caption>\" --source <sorgente> --output-dir "
                                   "<cartella> --output-name <nome> [chiave=valore ...]"};
inline constexpr Messaggio UsoLista{
    "UsoLista",
    "una lista: elementi separati da \",\"; in un elemento \",\" si scrive \"\\,\" e \"\\\" si scrive \"\\\\\""};
inline constexpr Messaggio UsoArgomento{"UsoArgomento", "argomento non riconosciuto: %1"};
inline constexpr Messaggio UsoMancaValore{"UsoMancaValore", "manca il valore di %1"};
inline constexpr Messaggio UsoServono{"UsoServono", "servono --caption, --source, --output-dir e --output-name"};
inline constexpr Messaggio UsoNessunaProcedura{"UsoNessunaProcedura", "nessuna procedura con la caption \"%1\""};
inline constexpr Messaggio UsoNonConvertitore{"UsoNonConvertitore", "\"%1\" non apre un convertitore"};
inline constexpr Messaggio UsoNonDisponibile{"UsoNonDisponibile",
                                             "la procedura \"%1\" (%2) non \xE8 ancora disponibile"};
}  // namespace msg

// The shared core's messages, for the check that each language file
// translates them all.
const std::vector<Messaggio>& MessaggiComuni();

}  // namespace tarivox
