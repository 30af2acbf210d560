// The messages of the BC3 browser's interpreter, analysis, fragments and
// database loader, in the language of the running edition.
#pragma once

#include <vector>

#include "Shared/core/messaggi.h"

namespace tarivox::msg::es {
// Each message pairs a key, its own name after "BC3", with its Italian text, where %1, %2 and so
// on mark the values given when it is shown. Accented letters are single-byte \x escapes, so these
// literals hold no UTF-8. A hex digit (0-9, a-f) written right after such an escape would join it,
// so text after one begins with a space, a quote or a new literal. This message says the
// definition of %1 leads back to itself, so the parametric item cannot be resolved.
inline constexpr Messaggio SeStesso{"BC3SeStesso",
                                    "La definizione di \"%1\" rimanda a se stessa: la voce parametrica non si pu\xF2 "
                                    "risolvere."};
// %1 is the name being expanded and %2 a limit in megabytes. The expanded text of the parametric
// item went past it, so the definition is given up.
inline constexpr Messaggio TestoOltreLimite{"BC3TestoOltreLimite",
                                            "Espandendo \"%1\" il testo della voce parametrica supera %2 MB: la "
                                            "definizione non si pu\xF2 risolvere."};
// %1 is the parameter, %2 its name and %3 its count of options. The bound of 26 is written in the
// text, not passed as a mark: one option per letter from a to z. A parameter with 27 options draws
// this message, and one with 26 does not. Changing the bound means changing this text too.
inline constexpr Messaggio TroppeOpzioni{"BC3TroppeOpzioni",
                                         "Il parametro %1 (\"%2\") ha %3 opzioni: una famiglia ne pu\xF2 avere al "
                                         "massimo 26, una per lettera da \"a\" a \"z\"."};
// %1 is the index as written, %2 the vector and %3 its size. The index must be a whole number from
// 1 to %3, so for a vector of 4 both "0" and "2.5" fail here.
inline constexpr Messaggio IndiceVettore{"BC3IndiceVettore",
                                         "L'indice \"%1\" del vettore \"%2\" non \xE8 un numero intero da 1 a %3: la "
                                         "voce parametrica non si pu\xF2 risolvere."};
// Unlike IndiceVettore, the index here is a valid number but past the end. %1 is the index, %2 the
// vector and %3 its element count, as with index 5 into 4 elements.
inline constexpr Messaggio IndiceOltre{"BC3IndiceOltre",
                                       "L'indice (%1) del vettore \"%2\" va oltre i suoi %3 elementi: la voce "
                                       "parametrica non si pu\xF2 risolvere."};
// %1 is the code being formed and %2 a parameter the family lacks. VariabileAssente below is the
// same failure for a variable that no row of the family defines.
inline constexpr Messaggio ParametroAssente{"BC3ParametroAssente",
                                            "Il codice \"%1\" nomina il parametro %2, che la famiglia non ha: il "
                                            "componente non si pu\xF2 formare."};
inline constexpr Messaggio VariabileAssente{"BC3VariabileAssente",
                                            "Il codice \"%1\" nomina la variabile \"%2\", che nessuna riga della "
                                            "famiglia definisce: il componente non si pu\xF2 formare."};
// ATOF takes only a point before the decimals. "3.5" passes, while "3,5" draws this message with
// %1 = 3,5.
inline constexpr Messaggio ATOFNonNumero{"BC3ATOFNonNumero",
                                         "ATOF(\"%1\"): il testo non \xE8 un numero scritto con il punto \".\" "
                                         "prima dei decimali: la voce parametrica non si pu\xF2 risolvere."};
// Lower case and without a subject, this and the five messages after it read as the clause that
// follows a prefix naming the line, such as %2 of RigaDellErrore. The three kinds of statement a
// family may hold are named here: assignment, yield and price.
inline constexpr Messaggio EnunciatoIgnoto{"BC3EnunciatoIgnoto",
                                           "l'istruzione non \xE8 n\xE9 un'assegnazione, n\xE9 un rendimento, n\xE9 un "
                                           "prezzo: la voce parametrica non si pu\xF2 calcolare."};
// Quotes in the statement are left open; same lower-case form as EnunciatoIgnoto.
inline constexpr Messaggio VirgoletteAperte{"BC3VirgoletteAperte",
                                            "le virgolette dell'istruzione non si chiudono: la voce parametrica non "
                                            "si pu\xF2 calcolare."};
// Parentheses in the statement are left open; same lower-case form.
inline constexpr Messaggio ParentesiAperte{"BC3ParentesiAperte",
                                           "le parentesi dell'istruzione non si chiudono: la voce parametrica non "
                                           "si pu\xF2 calcolare."};
// An assignment with nothing after the sign that gives its value.
inline constexpr Messaggio AssegnazioneVuota{"BC3AssegnazioneVuota",
                                             "l'assegnazione non ha valore: la voce parametrica non si pu\xF2 calcolare."};
// %1 is the count of yields in one statement. A component takes one and may take a second, so a
// statement with 3 draws this message.
inline constexpr Messaggio TroppeRese{"BC3TroppeRese",
                                      "l'istruzione ha %1 rendimenti: un componente ne ha uno o, facoltativamente, due."};
// %1 is the kind of statement. A family holds at most one of each such kind, so a second one of
// the same kind is refused.
inline constexpr Messaggio EnunciatoDoppio{"BC3EnunciatoDoppio",
                                           "la famiglia ha gi\xE0 l'istruzione \"%1\" e ne pu\xF2 avere una sola di "
                                           "questo tipo: la voce parametrica non si pu\xF2 calcolare."};
// %1 is the variable and %2 its value. Only whole numbers from 1 to 26 have a letter, 1 giving "a"
// and 26 giving "z", so a value of 27 or 2.5 has none.
inline constexpr Messaggio NumeroSenzaLettera{"BC3NumeroSenzaLettera",
                                              "La variabile \"%1\" vale %2: solo un numero intero da 1 a 26 ha una "
                                              "lettera, da \"a\" a \"z\"."};
// A numeric variable named in a text whose formula gives no number.
inline constexpr Messaggio VariabileIncalcolabile{"BC3VariabileIncalcolabile",
                                                  "La variabile \"%1\" non si pu\xF2 calcolare: \"%2\"."};
// A condition of a text, over variables or calls, that gives no number.
inline constexpr Messaggio CondizioneIncalcolabile{"BC3CondizioneIncalcolabile",
                                                   "La condizione \"%1\" del testo non si pu\xF2 calcolare: \"%2\"."};
// A call in a text that gives no number.
inline constexpr Messaggio ChiamataIncalcolabile{"BC3ChiamataIncalcolabile",
                                                 "La chiamata \"%1\" del testo non si pu\xF2 calcolare."};
// %1 and %2 name the parameter, %3 is the character that two of its options share in their codes,
// and %4 and %5 are those two options.
inline constexpr Messaggio CaratteriDoppi{"BC3CaratteriDoppi",
                                          "Il parametro %1 (\"%2\") ha due opzioni con il carattere \"%3\" nei "
                                          "codici: \"%4\" e \"%5\"."};
// %1 is the parameter past the limit and %2 the largest count of parameters a family may have.
inline constexpr Messaggio TroppiParametri{"BC3TroppiParametri",
                                           "Il parametro \"%1\" \xE8 l'undicesimo: una famiglia ne pu\xF2 avere al "
                                           "massimo %2."};
// %1 is a name the text uses that the family neither defines nor has as a parameter.
inline constexpr Messaggio VariabileIgnota{"BC3VariabileIgnota",
                                           "Il testo nomina \"%1\", che la famiglia non definisce n\xE9 ha come "
                                           "parametro."};
// Carries no marks: it only says that the calculation was stopped.
inline constexpr Messaggio CalcoloInterrotto{"BC3CalcoloInterrotto", "Calcolo interrotto."};
// Carries no marks, so it names neither the string nor the vector it was passed as.
inline constexpr Messaggio VettoreAtteso{"BC3VettoreAtteso",
                                         "La \"stringa\" passata come \"vettore\", non ha le caratteristiche attese"};
// %1 is what is being resolved and %2 a limit on steps. Reaching the limit is read as definitions
// that call each other without end. TroppoAnnidata bounds depth instead of steps.
inline constexpr Messaggio TroppiPassi{"BC3TroppiPassi",
                                       "La risoluzione di \"%1\" supera %2 passi: le definizioni della voce "
                                       "parametrica si richiamano senza fine."};
// %1 is the name being resolved and %2 the greatest number of nesting levels.
inline constexpr Messaggio TroppoAnnidata{"BC3TroppoAnnidata",
                                          "La risoluzione di \"%1\" \xE8 annidata oltre %2 livelli: la voce "
                                          "parametrica non si pu\xF2 risolvere."};
// %1 is the text and %2 the count of passes after which it is still not resolved; it gives the
// same endless-recall reading as TroppiPassi.
inline constexpr Messaggio NonSiRisolve{"BC3NonSiRisolve",
                                        "Il testo \"%1\" non si risolve in %2 passaggi: le definizioni della voce "
                                        "parametrica si richiamano senza fine."};
// %1 is the code and %2 a limit in MB. Same form as TestoOltreLimite, but for the code instead of
// the expanded text.
inline constexpr Messaggio CodiceOltreLimite{"BC3CodiceOltreLimite",
                                             "Il codice \"%1\" supera %2 MB: la definizione non si pu\xF2 risolvere."};
// %1 is a concept whose decomposition contains itself, so its price would depend on its own price.
inline constexpr Messaggio ScomposizioneCiclica{"BC3ScomposizioneCiclica",
                                                "La scomposizione di \"%1\" contiene se stessa: il prezzo non si pu\xF2 "
                                                "calcolare."};
// %1 is the value written and %2 the component. The Quantita and Fattore forms differ only in the
// field named. The forms ending in In add %3, the concept whose decomposition holds the component.
inline constexpr Messaggio PrezzoComponente{"BC3PrezzoComponente",
                                            "Il valore \"%1\" (prezzo) del componente \"%2\" non \xE8 un numero."};
inline constexpr Messaggio QuantitaComponente{"BC3QuantitaComponente",
                                              "Il valore \"%1\" (quantit\xE0) del componente \"%2\" non \xE8 un numero."};
inline constexpr Messaggio QuantitaComponenteIn{
    "BC3QuantitaComponenteIn",
    "Il valore \"%1\" (quantit\xE0) del componente \"%2\" della scomposizione di \"%3\" non \xE8 un numero."};
inline constexpr Messaggio FattoreComponenteIn{
    "BC3FattoreComponenteIn",
    "Il valore \"%1\" (fattore) del componente \"%2\" della scomposizione di \"%3\" non \xE8 un numero."};
// %1 is the row number and %2 the concept. %3 and %4 give that row's factor and yield, so the row
// can be found even though its code is empty.
inline constexpr Messaggio RigaSenzaCodice{"BC3RigaSenzaCodice",
                                           "La riga %1 della scomposizione di \"%2\" non ha il codice del componente "
                                           "(fattore \"%3\", rendimento \"%4\"): il prezzo non si pu\xF2 calcolare."};
// %1 is the row number, %2 what the row shows and %3 the concept. It names the first row from
// which the running amount is no longer a finite number, infinite or NaN.
inline constexpr Messaggio ImportoNonFinito{"BC3ImportoNonFinito",
                                            "Dalla riga %1 (\"%2\") della scomposizione di \"%3\" il calcolo non d\xE0 "
                                            "pi\xF9 un numero finito: il prezzo non si pu\xF2 calcolare."};
// The same finiteness check applied to the price as a whole; %1 is the concept.
inline constexpr Messaggio PrezzoNonFinito{"BC3PrezzoNonFinito",
                                           "Il calcolo del prezzo di \"%1\" non d\xE0 un numero finito: il prezzo non si "
                                           "pu\xF2 calcolare."};
// A prefix form: %1 is the row and %2 a message about it. The lower-case messages above fit as
// that %2.
inline constexpr Messaggio RigaDellErrore{"BC3RigaDellErrore", "Riga \"%1\": %2"};
// %1 is the row, %2 the concept it belongs to and %3 the reason its quantity gives no value.
inline constexpr Messaggio QuantitaRiga{"BC3QuantitaRiga",
                                        "La quantit\xE0 della riga \"%1\" di \"%2\" non si pu\xF2 calcolare: \"%3\"."};
// Names only the code. The In form below adds %2, the concept whose decomposition lists the
// component.
inline constexpr Messaggio ComponenteMancante{"BC3ComponenteMancante",
                                              "Il componente \"%1\" non esiste nella banca dati."};
inline constexpr Messaggio ComponenteMancanteIn{
    "BC3ComponenteMancanteIn", "Il componente \"%1\" della scomposizione di \"%2\" non esiste nella banca dati."};
// %1 is the concept and %2 the limit on nesting levels. ScomposizioneCiclica covers a loop, and
// this message covers depth.
inline constexpr Messaggio ScomposizioneAnnidata{"BC3ScomposizioneAnnidata",
                                                 "La scomposizione di \"%1\" \xE8 annidata oltre %2 livelli: il prezzo "
                                                 "non si pu\xF2 calcolare."};
// %1 is the concept and %2 the cause, placed after the colon. FormulaPrezzo below is the form with
// the formula as %1 and no concept.
inline constexpr Messaggio FormulaPrezzoDi{"BC3FormulaPrezzoDi",
                                           "La formula del prezzo di \"%1\" non si pu\xF2 calcolare: %2"};
// %1 is the component and %2 the decomposition that holds it. MancaQuantita below is the form
// without the decomposition.
inline constexpr Messaggio MancaQuantitaIn{"BC3MancaQuantitaIn",
                                           "Manca la quantit\xE0 del componente \"%1\" nella scomposizione di \"%2\"."};
inline constexpr Messaggio FormulaPrezzo{"BC3FormulaPrezzo", "La formula del prezzo \"%1\" non si pu\xF2 calcolare."};
inline constexpr Messaggio MancaQuantita{"BC3MancaQuantita", "Manca la quantit\xE0 del componente \"%1\"."};
// %1 is the concept. Unlike ScomposizioneAnnidata, the text gives no limit.
inline constexpr Messaggio FrammentoAnnidato{"BC3FrammentoAnnidato",
                                             "La scomposizione di \"%1\" \xE8 annidata troppo: il frammento non si "
                                             "pu\xF2 scrivere."};
// %1 is the price as written and %2 the concept. The concept is then worth 0, and the text says
// so.
inline constexpr Messaggio PrezzoConcetto{"BC3PrezzoConcetto",
                                          "Il prezzo \"%1\" del concetto \"%2\" non \xE8 un numero: il concetto vale 0."};
// A piece of a family's option list that reads like a row of a concept of
// the file whose code is digits alone: read as a row, or as an option.
inline constexpr Messaggio RigaDaCifre{"BC3RigaDaCifre",
                                       "Nella famiglia \"%1\" il pezzo \"%2\" della lista delle opzioni \xE8 letto come "
                                       "una riga del concetto \"%3\": se era un'opzione, la famiglia ne ha una in meno."};
// %1 is the family, %2 the option and %3 the concept. This is the opposite choice to RigaDaCifre:
// the piece stays an option, and the row is missing from the analysis.
inline constexpr Messaggio OpzioneDaCifre{"BC3OpzioneDaCifre",
                                          "Nella famiglia \"%1\" l'opzione \"%2\" \xE8 scritta come una riga del concetto "
                                          "\"%3\": \xE8 letta come un'opzione, e quella riga non \xE8 nell'analisi."};
// A family's option list left open at the end of the record's line, and a
// line after it that begins like a parameter of its own.
inline constexpr Messaggio ElencoProseguito{"BC3ElencoProseguito",
                                            "La riga delle opzioni del parametro %1 della famiglia \"%2\" non finisce "
                                            "con \"\\\" e la riga dopo comincia con \"\\%3\\\": le sue voci sono "
                                            "lette come altre opzioni di %1; se \"%3\" comincia un altro parametro o "
                                            "una sezione, alla riga prima manca la \"\\\" finale."};
// A family's section of one text left open at a line's end, and a line
// after it that begins with "\" and a label.
inline constexpr Messaggio SezioneNonChiusa{"BC3SezioneNonChiusa",
                                            "La sezione %1 della famiglia \"%2\" non finisce con \"\\\" e la riga "
                                            "dopo comincia con \"\\%3\\\": la sezione finisce a fine riga, e la riga "
                                            "dopo \xE8 letta da s\xE9."};
// A record's key that names its concept by another spelling of its code,
// where another spelling names another concept.
inline constexpr Messaggio CodiceAmbiguo{"BC3CodiceAmbiguo",
                                         "Il codice \"%1\" del record \"~%2\" pu\xF2 nominare il concetto \"%3\" o "
                                         "\"%4\": il record \xE8 letto come di \"%3\"."};
// A row whose code names its concept by another spelling of its code, where
// another spelling names another concept.
inline constexpr Messaggio RigaAmbigua{"BC3RigaAmbigua",
                                       "Il codice \"%1\" di una riga della scomposizione di \"%2\" pu\xF2 nominare il "
                                       "concetto \"%3\" o \"%4\": la riga \xE8 letta come di \"%3\"."};
// A record of a code that no "~C" record gives.
inline constexpr Messaggio RecordSenzaConcetto{"BC3RecordSenzaConcetto",
                                               "Il record \"~%1\" del codice \"%2\" non ha un concetto: nessun record "
                                               "\"~C\" d\xE0 quel codice, e il record non \xE8 mostrato."};
// A concept whose decomposition or text the file gives more than once: the
// last one stands.
inline constexpr Messaggio DecomposizioneRipetuta{"BC3DecomposizioneRipetuta",
                                                  "La scomposizione del concetto \"%1\" \xE8 data pi\xF9 volte: vale "
                                                  "l'ultima, e le righe delle altre non sono lette."};
// %1 is the family. As with DecomposizioneRipetuta and TestoRipetuto, the last one stands and the
// earlier ones are not read.
inline constexpr Messaggio ParametricaRipetuta{"BC3ParametricaRipetuta",
                                               "La descrizione parametrica della famiglia \"%1\" \xE8 data pi\xF9 "
                                               "volte: vale l'ultima, e le altre non sono lette."};
// %1 is a concept given by several ~C records with differing fields. The text ties each field to
// the last ~C record that gives it.
inline constexpr Messaggio ConcettoRipetuto{"BC3ConcettoRipetuto",
                                            "Il concetto \"%1\" \xE8 dato pi\xF9 volte con campi diversi: valgono "
                                            "quelli dell'ultimo record \"~C\" che li d\xE0."};
// %1 is the concept, %2 the prices it gives and %3 the count of price scopes in the database.
// Prices past that count fit no scope and are not read. For example, with 3 scopes a fourth price
// is dropped.
inline constexpr Messaggio PrezziOltreAmbiti{"BC3PrezziOltreAmbiti",
                                             "Il concetto \"%1\" d\xE0 i prezzi \"%2\" oltre i %3 ambiti di prezzo della "
                                             "banca dati: nessun ambito li prende e non sono letti."};
// %1 is the chapter and %2 its price. A chapter with a price and no rows has that price kept out
// of view.
inline constexpr Messaggio CapitoloConPrezzo{"BC3CapitoloConPrezzo",
                                             "Il capitolo \"%1\" ha il prezzo %2 e nessuna riga: il prezzo non \xE8 "
                                             "mostrato."};
// %1 is the concept; the last text given stands.
inline constexpr Messaggio TestoRipetuto{"BC3TestoRipetuto",
                                         "Il testo del concetto \"%1\" \xE8 dato pi\xF9 volte: vale l'ultimo."};
// A field after a family's description that reads as a statement.
inline constexpr Messaggio CampoDopoDescrizione{"BC3CampoDopoDescrizione",
                                                "Il campo \"%2\" segue la descrizione parametrica di \"%1\", "
                                                "chiusa dalla sua \"|\": per il formato \xE8 il nome di una libreria, "
                                                "e non \xE8 letto."};
// A text that goes on after its record's last separator.
inline constexpr Messaggio TestoOltreSeparatore{"BC3TestoOltreSeparatore",
                                                "Il testo del concetto \"%1\" prosegue dopo l'ultima \"|\" del suo "
                                                "record (\"%2\"): quella parte non \xE8 letta."};
// %1 is the concept. Rows that a ~Y record added are replaced when a ~D for the same concept comes
// after it.
inline constexpr Messaggio AggiunteSostituite{"BC3AggiunteSostituite",
                                              "Le righe che un record \"~Y\" aggiungeva al concetto \"%1\" sono "
                                              "sostituite da un \"~D\" che viene dopo."};
// A record whose tag is no record type of the format.
inline constexpr Messaggio RecordIgnoto{"BC3RecordIgnoto",
                                        "Il record \"%1\" \xE8 di un tipo sconosciuto (\"~%2\") ed \xE8 ignorato."};
// A file whose last record lacks its closing "|": it may have been cut.
inline constexpr Messaggio RecordNonChiuso{"BC3RecordNonChiuso",
                                           "Il file finisce dentro il record \"%1\", senza la \"|\" che lo chiude: "
                                           "il record \xE8 letto come sta, ma il file pu\xF2 essere tagliato."};
// A UTF-8 text holding bytes that are not UTF-8: how many, the record of the
// first, the code page they were read in.
inline constexpr Messaggio ByteNonUtf8{"BC3ByteNonUtf8",
                                       "Byte non UTF-8 in un file UTF-8: %1, il primo nel record \"%2\"; ognuno \xE8 "
                                       "letto nella codifica dichiarata (%3)."};
// A "~V" code page the format does not name.
inline constexpr Messaggio CodificaIgnota{"BC3CodificaIgnota",
                                          "La codifica \"%1\" dichiarata nel record \"~V\" non \xE8 tra quelle del "
                                          "formato (850, 437, ANSI): il file \xE8 letto in 850."};
// A "~V" that declares UTF-8 over bytes that are not.
inline constexpr Messaggio Utf8Dichiarato{"BC3Utf8Dichiarato",
                                          "La codifica \"%1\" dichiarata nel record \"~V\" \xE8 UTF-8, ma i byte del "
                                          "file non lo sono: il file \xE8 letto in ANSI (Windows-1252)."};
// UTF-8 sequences in a text read in a code page: how many, the record of the
// first, the page, how many bytes that are not UTF-8.
inline constexpr Messaggio SequenzeUtf8{"BC3SequenzeUtf8",
                                        "Sequenze UTF-8 in un file letto in %3, perch\xE9 ha pi\xF9 byte non UTF-8: %1, "
                                        "la prima nel record \"%2\"; byte non UTF-8: %4. Ogni sequenza resta come i "
                                        "caratteri dei suoi byte in %3."};
// A decimal count of the "~K" record that is no integer.
inline constexpr Messaggio DecimaliK{"BC3DecimaliK",
                                     "Il valore \"%1\" (%2) del record \"%3\" non \xE8 un numero intero di decimali: "
                                     "vale il numero predefinito."};
// %1 is the record that lacks a code, so its concept cannot be shown.
inline constexpr Messaggio ConcettoSenzaCodice{"BC3ConcettoSenzaCodice",
                                               "Il record \"%1\" non ha codice: il concetto non si pu\xF2 mostrare."};
// The end of a load that took something otherwise than the file says: its
// warnings are listed above it.
inline constexpr Messaggio CaricatoConAvvisi{"BC3CaricatoConAvvisi", "La banca dati \xE8 caricata."};
// %1 is the path. The Causa form below adds %2, the cause.
inline constexpr Messaggio FileNonApribile{"BC3FileNonApribile", "Impossibile aprire il file \"%1\""};
inline constexpr Messaggio FileNonApribileCausa{"BC3FileNonApribileCausa", "Impossibile aprire il file \"%1\": %2"};
// What a path that is no file is.
inline constexpr Messaggio NonFileCartella{"BC3NonFileCartella", "Il file \"%1\" non pu\xF2 essere letto: \xE8 una cartella."};
// This and the dispositivo and socket messages name the kind of path that is not a file. NonFile
// is the general form for a path that is none of these.
inline constexpr Messaggio NonFilePipe{"BC3NonFilePipe", "Il file \"%1\" non pu\xF2 essere letto: \xE8 una pipe."};
inline constexpr Messaggio NonFileDispositivo{"BC3NonFileDispositivo",
                                              "Il file \"%1\" non pu\xF2 essere letto: \xE8 un dispositivo."};
inline constexpr Messaggio NonFileSocket{"BC3NonFileSocket", "Il file \"%1\" non pu\xF2 essere letto: \xE8 un socket."};
inline constexpr Messaggio NonFile{"BC3NonFile", "Il file \"%1\" non pu\xF2 essere letto: non \xE8 un file."};
// %1 is the path. Unlike FileNonApribile, this message reports a read error.
inline constexpr Messaggio FileIlleggibile{"BC3FileIlleggibile", "Errore di lettura del file \"%1\""};
// Only chapters of the first three levels of the tree may be dragged.
inline constexpr Messaggio SoloTreLivelli{"BC3SoloTreLivelli",
                                          "Si possono trascinare solo i capitoli dei primi tre livelli."};
// The window's drag.
inline constexpr Messaggio NessunaBancaDati{"BC3NessunaBancaDati", "Nessuna banca dati aperta."};
// A drag with no chapter chosen; NessunaVoceScelta is the same for an item.
inline constexpr Messaggio NessunCapitolo{"BC3NessunCapitolo", "Nessun capitolo selezionato."};
inline constexpr Messaggio NessunaVoceScelta{"BC3NessunaVoceScelta", "Nessuna voce selezionata."};
// The test driver's BC3 mode, which answers as the browser would.
inline constexpr Messaggio CaricamentoInterrotto{"BC3CaricamentoInterrotto", "Caricamento interrotto."};
// %1 is the parameter that has no option chosen.
inline constexpr Messaggio MancaOpzione{"BC3MancaOpzione", "Manca l'opzione del parametro %1."};
// The usage line of the test driver. A file follows --bc3, then optionally --prezzi with one or
// more numbers separated by commas. Exactly one of --frammento or --frammento-capitolo follows,
// and --parametri A=b,... goes only with --frammento. The usage errors below match these rules.
inline constexpr Messaggio Uso{"BC3Uso",
                               "uso: tarivox-run --bc3 <file> [--prezzi <n>[,<n>...]] (--frammento <codice> "
                               "[--parametri A=b,...] | --frammento-capitolo <codice>)"};
// %1 is the argument not recognised.
inline constexpr Messaggio UsoArgomento{"BC3UsoArgomento", "argomento non riconosciuto: %1"};
// %1 is an option given with no value after it, such as --prezzi as the last argument.
inline constexpr Messaggio UsoValore{"BC3UsoValore", "manca il valore di %1"};
// Neither --frammento nor --frammento-capitolo was given.
inline constexpr Messaggio UsoFrammento{"BC3UsoFrammento", "serve --frammento oppure --frammento-capitolo"};
// --parametri was given without --frammento.
inline constexpr Messaggio UsoParametriSenzaFrammento{"BC3UsoParametriSenzaFrammento",
                                                      "--parametri vale solo con --frammento"};
// %1 is the text after --prezzi that is not a scope number.
inline constexpr Messaggio UsoAmbito{"BC3UsoAmbito", "--prezzi: \"%1\" non \xE8 un numero di ambito"};
// %1 is a scope chosen twice, as in --prezzi 1,1.
inline constexpr Messaggio UsoAmbitoDoppio{"BC3UsoAmbitoDoppio", "--prezzi: l'ambito %1 \xE8 scelto due volte"};
// %1 is the code given with --parametri that is not a parametric family.
inline constexpr Messaggio UsoNonFamiglia{"BC3UsoNonFamiglia", "--parametri: \"%1\" non \xE8 una famiglia parametrica"};
// %1 is what the family lacks among the parameters given.
inline constexpr Messaggio UsoParametriIgnoti{"BC3UsoParametriIgnoti", "--parametri: la famiglia non ha %1"};
// The limit of 5 is written in the text, not passed as a mark. If the limit changes, this text
// must change with it.
inline constexpr Messaggio MassimoAmbiti{"BC3MassimoAmbiti", "Si possono scegliere al massimo 5 ambiti di prezzo."};
// %1 is the path of a file that holds no FIEBDC-3 concept, so there is nothing to show.
inline constexpr Messaggio NessunConcetto{"BC3NessunConcetto",
                                          "Il file \"%1\" non contiene alcun concetto FIEBDC-3: non c'\xE8 nulla da mostrare."};
// %1 is the chapter that is not in the chapter tree.
inline constexpr Messaggio CapitoloFuoriAlbero{"BC3CapitoloFuoriAlbero",
                                               "Il capitolo \"%1\" non \xE8 nell'albero dei capitoli."};
// A chapter's decomposition row whose yield is no number.
inline constexpr Messaggio RendimentoCapitolo{"BC3RendimentoCapitolo",
                                              "La riga %1 della scomposizione del capitolo \"%2\" ha il rendimento "
                                              "\"%3\", che non \xE8 un numero: la riga \xE8 scritta male e un "
                                              "capitolo che nomina pu\xF2 stare nell'albero fuori dal suo posto."};
// A chapter's row whose code names no concept of the file.
inline constexpr Messaggio RigaCapitoloSenzaConcetto{"BC3RigaCapitoloSenzaConcetto",
                                                     "La riga \"%1\" del capitolo \"%2\" non nomina un concetto della "
                                                     "banca dati: nessun record \"~C\" d\xE0 quel codice, e la riga non "
                                                     "\xE8 mostrata."};
// A chapter's row naming an instance its family does not offer.
inline constexpr Messaggio RigaCapitoloIstanza{"BC3RigaCapitoloIstanza",
                                               "La riga \"%1\" del capitolo \"%2\" nomina un'istanza che la famiglia "
                                               "\"%3\" non offre: la riga non \xE8 mostrata."};
// An option of a family named like a section, with more written after it.
inline constexpr Messaggio OpzioneComeSezione{"BC3OpzioneComeSezione",
                                              "Il parametro %1 della famiglia \"%2\" ha un'opzione \"%3\", che porta "
                                              "il nome di una sezione: se la sezione comincia l\xEC, davanti le manca una "
                                              "\"\\\"; le opzioni sono lette come sono scritte."};
// A chapter's decomposition that lists a chapter above it, or itself.
inline constexpr Messaggio CapitoloCiclico{"BC3CapitoloCiclico",
                                           "La scomposizione del capitolo \"%1\" elenca \"%2\", che nell'albero sta "
                                           "gi\xE0 sopra di esso (o \xE8 lo stesso capitolo): il legame \xE8 ignorato."};
// %1 is the scope asked for and %2 how many the database has, as with scope 4 in a database of 3.
inline constexpr Messaggio AmbitoInesistente{"BC3AmbitoInesistente",
                                             "L'ambito di prezzo %1 non esiste: la banca dati ne ha %2."};
// %1 is a code that is not an item of the database.
inline constexpr Messaggio NonVoce{"BC3NonVoce", "Il codice \"%1\" non \xE8 una voce della banca dati."};
// %1 is the parameter and %2 the option it lacks.
inline constexpr Messaggio OpzioneMancante{"BC3OpzioneMancante", "Il parametro %1 non ha l'opzione \"%2\"."};
// %1 is the combination that the family excludes.
inline constexpr Messaggio CombinazioneEsclusa{"BC3CombinazioneEsclusa",
                                               "La combinazione \"%1\" \xE8 esclusa dalla famiglia."};
// %1 is the family and %2 the limit on tries of the exclusion condition. Past the limit, the
// search for an allowed combination stops.
inline constexpr Messaggio RicercaOltreLimite{"BC3RicercaOltreLimite",
                                              "La ricerca di una combinazione ammessa della famiglia \"%1\" supera %2 "
                                              "prove della condizione di esclusione: la ricerca \xE8 interrotta."};
// %1 is a family for which every combination is excluded.
inline constexpr Messaggio NessunaCombinazione{"BC3NessunaCombinazione",
                                               "La famiglia \"%1\" non ha alcuna combinazione ammessa."};
// A condition of exclusion that gives no number for a combination, after
// the line that names it.
inline constexpr Messaggio EsclusioneIncalcolabile{"BC3EsclusioneIncalcolabile",
                                                   "la condizione di esclusione non si pu\xF2 calcolare per la "
                                                   "combinazione \"%1\": \"%2\"."};
// A text that a numeric expression computes with.
inline constexpr Messaggio TestoNonNumero{"BC3TestoNonNumero",
                                          "Il testo \"%1\" non \xE8 un numero: non si pu\xF2 usare in un calcolo."};
// An instance code named by a row that is no combination the family offers.
inline constexpr Messaggio IstanzaNonOfferta{"BC3IstanzaNonOfferta",
                                             "Il componente \"%1\" di \"%2\" non \xE8 una combinazione che la "
                                             "famiglia \"%3\" offre: %4"};
// Lower case, it fits as %4 of IstanzaNonOfferta. %1 is the count of option characters after %2,
// and %3 is the family's count of parameters; for example, 3 characters for a family of 2
// parameters.
inline constexpr Messaggio CaratteriIstanza{"BC3CaratteriIstanza",
                                            "il codice ha %1 caratteri di opzione dopo \"%2\" e la famiglia %3 "
                                            "parametri."};
}  // namespace tarivox::msg::es

namespace tarivox {
// The messages of the BC3 browser that the language files translate.
inline const std::vector<Messaggio>& MessaggiES_BC3() {
  // A function-local static, so the vector is built only on the first call, and since C++11 that
  // first build is thread-safe. It holds copies of the constants above. A message declared above
  // but left out of this list is not among those this function returns.
  static const std::vector<Messaggio> tutti = {
      msg::es::SeStesso,          msg::es::TestoOltreLimite,   msg::es::TroppeOpzioni,
      msg::es::IndiceVettore,     msg::es::VettoreAtteso,      msg::es::TroppiPassi,
      msg::es::TroppoAnnidata,    msg::es::NonSiRisolve,       msg::es::CodiceOltreLimite,
      msg::es::ScomposizioneCiclica, msg::es::PrezzoComponente, msg::es::QuantitaComponente,
      msg::es::QuantitaComponenteIn, msg::es::FattoreComponenteIn, msg::es::RigaSenzaCodice,
      msg::es::RigaDellErrore,    msg::es::QuantitaRiga,      msg::es::ComponenteMancante, msg::es::ComponenteMancanteIn,
      msg::es::ScomposizioneAnnidata,
      msg::es::FormulaPrezzoDi,   msg::es::MancaQuantitaIn,    msg::es::FormulaPrezzo,
      msg::es::MancaQuantita,     msg::es::FrammentoAnnidato,  msg::es::PrezzoConcetto,
      msg::es::FileNonApribile,   msg::es::FileIlleggibile,    msg::es::MassimoAmbiti,
      msg::es::NessunConcetto,    msg::es::CapitoloFuoriAlbero, msg::es::RendimentoCapitolo, msg::es::CapitoloCiclico, msg::es::OpzioneComeSezione, msg::es::NonVoce,
      msg::es::OpzioneMancante,   msg::es::CombinazioneEsclusa, msg::es::NessunaCombinazione,
      msg::es::SoloTreLivelli,    msg::es::AmbitoInesistente,  msg::es::RicercaOltreLimite,
      msg::es::IndiceOltre,       msg::es::ParametroAssente,   msg::es::VariabileAssente,   msg::es::CalcoloInterrotto,
      msg::es::ATOFNonNumero,     msg::es::EnunciatoIgnoto,    msg::es::VirgoletteAperte,
      msg::es::ParentesiAperte,
      msg::es::AssegnazioneVuota, msg::es::TroppeRese,         msg::es::EnunciatoDoppio,    msg::es::NumeroSenzaLettera,
      msg::es::VariabileIncalcolabile, msg::es::CondizioneIncalcolabile, msg::es::ChiamataIncalcolabile,
      msg::es::CaratteriDoppi,    msg::es::TroppiParametri,    msg::es::VariabileIgnota,
      msg::es::FileNonApribileCausa, msg::es::NonFileCartella,  msg::es::NonFilePipe,
      msg::es::NonFileDispositivo, msg::es::NonFileSocket,     msg::es::NonFile,           msg::es::NessunaBancaDati,
      msg::es::NessunCapitolo,    msg::es::NessunaVoceScelta,  msg::es::CaricamentoInterrotto,
      msg::es::MancaOpzione,      msg::es::Uso,                msg::es::UsoArgomento,
      msg::es::UsoValore,         msg::es::UsoFrammento,       msg::es::UsoParametriSenzaFrammento,
      msg::es::UsoAmbito,         msg::es::UsoAmbitoDoppio,    msg::es::UsoNonFamiglia,
      msg::es::UsoParametriIgnoti,
      msg::es::CaricatoConAvvisi, msg::es::ConcettoSenzaCodice, msg::es::RecordIgnoto, msg::es::RecordNonChiuso,
      msg::es::RecordSenzaConcetto, msg::es::DecomposizioneRipetuta, msg::es::TestoRipetuto, msg::es::ParametricaRipetuta,
      msg::es::AggiunteSostituite, msg::es::DecimaliK,  msg::es::RigaDaCifre, msg::es::OpzioneDaCifre, msg::es::ElencoProseguito, msg::es::SezioneNonChiusa, msg::es::CodiceAmbiguo, msg::es::RigaAmbigua, msg::es::RigaCapitoloSenzaConcetto, msg::es::RigaCapitoloIstanza, msg::es::TestoOltreSeparatore, msg::es::CampoDopoDescrizione,
      msg::es::ConcettoRipetuto,  msg::es::PrezziOltreAmbiti, msg::es::CapitoloConPrezzo,
      msg::es::EsclusioneIncalcolabile, msg::es::TestoNonNumero,
      msg::es::IstanzaNonOfferta, msg::es::CaratteriIstanza,
      msg::es::ImportoNonFinito, msg::es::PrezzoNonFinito,
      msg::es::ByteNonUtf8,       msg::es::CodificaIgnota,
      msg::es::Utf8Dichiarato,    msg::es::SequenzeUtf8,
  };
  // Each call returns the same vector, and the reference stays valid until the program ends.
  return tutti;
}
}  // namespace tarivox
