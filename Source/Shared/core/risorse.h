// The resource texts of the program: each has its key in the [Risorse]
// section of the edition's language file and the program's own Italian text
// (Windows-1252), which the Italian edition shows.
#pragma once

#include <string>

#include "Platform/traduzioni.h"

namespace tarivox {

// A resource text: its key in the language file's [Risorse] section and the
// program's own Italian text (Windows-1252).
struct Risorsa {
  // The key looked up in the language file's [Risorse] section; in every entry below, it is
  // spelled exactly as its constant's own name, so a key can be traced to its constant and back
  // again.
  const char* chiave;
  // Held as narrow bytes: any letter outside ASCII is written as a \x escape, so it stays one
  // Windows-1252 byte whatever encoding the source file is saved in.
  const char* italiano;
};

// The text in the language of the running edition.
inline std::string TestoRisorsa(const Risorsa& r) { return TestoRisorsa(r.chiave, r.italiano); }

namespace ris {
// Every entry is inline constexpr: all files that include this header share one definition, built
// at compile time with no start-up order to respect.
inline constexpr Risorsa Attention{"Attention", "ATTENTION"};
inline constexpr Risorsa RisorseMancanti{"RisorseMancanti", "Localization resources are missing."};
inline constexpr Risorsa RichiestaConversione{"RichiestaConversione", "Richiesta di conversione formati"};
inline constexpr Risorsa Esegui{"Esegui", "Esegui"};
// Inner quotes are escaped so that the message shows the button's name in quotes; a translated
// text should keep the same button name as the Esegui resource.
inline constexpr Risorsa SelezionaProcedura{"SelezionaProcedura",
                                            "Seleziona \"Esegui\" per aprire la procedura di conversione..."};
inline constexpr Risorsa SelezionaRichiesta{"SelezionaRichiesta",
                                            "Seleziona \"Esegui\" per richiedere la conversione del formato..."};
// Adjacent literals, as here, are joined by the compiler into one text.
inline constexpr Risorsa SelezionaBancheDati{
    "SelezionaBancheDati", "Seleziona \"Esegui\" per accedere alla pagina Internet \"Orvalix-web\"..."};
inline constexpr Risorsa NoBrowser{"NoBrowser", "Non riesco ad avviare un BROWSER per internet."};
inline constexpr Risorsa MancaManuale{"MancaManuale", "Manca il manuale di Tarivox"};
inline constexpr Risorsa Informazione{"Informazione", "INFORMAZIONE"};
// Line breaks inside a text are written as the \r\n pair, and the two literals are joined into one
// message.
inline constexpr Risorsa NoManuale{"NoManuale",
                                   "ATTENZIONE! Non riesco ad aprire il MANUALE.\r\nPer consultare e stampare il "
                                   "MANUALE bisogna averlo installato correttamente."};
inline constexpr Risorsa MarginiErrati{"MarginiErrati", "Margini errati"};
inline constexpr Risorsa MarginiOrizzontali{"MarginiOrizzontali",
                                            "Controllare il valore del margine sinistro e destro."};
inline constexpr Risorsa MarginiVerticali{"MarginiVerticali",
                                          "Controllare il valore del margine superiore e inferiore."};
inline constexpr Risorsa RicercaTerminata{"RicercaTerminata", "Ricerca terminata."};
inline constexpr Risorsa NonDisponibile{"NonDisponibile",
                                        "Questa procedura di conversione non \xE8 ancora disponibile."};
inline constexpr Risorsa NoSecondaIstanza{
    "NoSecondaIstanza",
    "Non riesco ad avviare una nuova istanza di Tarivox per aprire il browser BC3."};
inline constexpr Risorsa NoStampa{"NoStampa", "Non riesco a stampare sulla stampante scelta."};

// The fixed captions of the message boxes.
inline constexpr Risorsa DidascaliaErrore{"DidascaliaErrore", "ERRORE"};
// Long and short warning captions are separate keys, so each can be translated on its own.
inline constexpr Risorsa DidascaliaAttenzione{"DidascaliaAttenzione", "ATTENZIONE!!!"};
inline constexpr Risorsa DidascaliaAttenzioneBreve{"DidascaliaAttenzioneBreve", "ATTENZIONE"};
inline constexpr Risorsa DidascaliaMessaggio{"DidascaliaMessaggio", "Messaggio"};

// The base wizard of every converter.
inline constexpr Risorsa Avanti{"Avanti", "Avanti >"};
// Wizard button captions; the "> " mark of Avanti lives in the text itself, so each language
// supplies its own.
inline constexpr Risorsa Fine{"Fine", "Fine"};
inline constexpr Risorsa Annulla{"Annulla", "Annulla"};
// The disclaimer's lines are broken by hand with \r\n inside the text, so a translation chooses
// its own line lengths.
inline constexpr Risorsa Avvertenze{
    "Avvertenze",
    "Kavro non si assume nessuna responsabilit\xE0 sui dati importati e dal conseguente loro uso.\r\n"
    "Cos\xEC come non si assume nessun onere o responsabilit\xE0 in merito all'esattezza della\r\n"
    "transcodifica dei dati stessi."};
// Opens with \r\n, so the text starts with a line break of its own.
inline constexpr Risorsa AttenzioneCalcora{
    "AttenzioneCalcora",
    "\r\nEseguita la conversione, chiudere Tarivox per avviare l\x92importazione automatica del documento in "
    "Calcora.\r\n"
    "Attenzione: questa operazione potrebbe richiedere alcuni minuti, quindi l\x92utente dovr\xE0 solo\r\n"
    "attendere che si esegua completamente tutta la procedura in automatico.\r\n"
    "Ultimata la procedura di importazione, il documento verr\xE0 aperto in Calcora e dovr\xE0 essere salvato "
    "nel formato desiderato."};
// Holds the %1 place for the number of further warnings after an escaped first byte; a translation
// has to keep %1.
inline constexpr Risorsa AltriAvvisi{"AltriAvvisi", "\x85 e altri %1 avvisi"};
// %1 is the price text as read; PrezzoNonNumeroVoce below adds %2 for the item, in that order.
inline constexpr Risorsa PrezzoNonNumero{"PrezzoNonNumero",
                                         "Il prezzo \"%1\" non \xE8 un numero: la voce \xE8 scritta con prezzo 0."};
inline constexpr Risorsa PrezzoNonNumeroVoce{
    "PrezzoNonNumeroVoce", "Il prezzo \"%1\" della voce \"%2\" non \xE8 un numero: la voce \xE8 scritta con prezzo 0."};
// Written without a closing stop, unlike most texts here.
inline constexpr Risorsa HoCreatoFile{"HoCreatoFile", "Ho creato il file"};
inline constexpr Risorsa DaAprireConCalcora{"DaAprireConCalcora",
                                            "che dovr\xE0 essere aperto con un programma della famiglia Calcora."};
inline constexpr Risorsa HoConvertitoFile{"HoConvertitoFile", "Ho convertito il file"};
inline constexpr Risorsa ChiudereTarivox{"ChiudereTarivox",
                                         "Chiudere Tarivox ed attendere l'apertura del file...\r\n\r\n   "
                                         "ATTENZIONE!!!\r\nL'operazione potrebbe richiedere alcuni minuti."};
// The two \r\n pairs put the warning and the statement on separate lines.
inline constexpr Risorsa ConversioneInterrotta{"ConversioneInterrotta",
                                               "ATTENZIONE!!!\r\nConversione interrotta!!!"};
inline constexpr Risorsa InserirePathNome{"InserirePathNome",
                                          "Inserire un path e un nome per salvare il file convertito"};
// Its placeholder is written %s, not %1 as in AltriAvvisi and the price texts, so a translation
// must keep %s here.
inline constexpr Risorsa CartellaNonEsiste{"CartellaNonEsiste", "La cartella \"%s\" non esiste \r\nvuoi crearla?"};
inline constexpr Risorsa FileNonEsiste{"FileNonEsiste", "Il file indicato non esiste"};
inline constexpr Risorsa NomeNonValido{
    "NomeNonValido",
    "Il nome del file/directory non \xE8 valido.\rSono ammessi solo: LETTERE (maiuscole e minuscole), SPAZIO, "
    "NUMERI, PARENTESI TONDE, TRATTINO [-], UNDERSCORE [_]."};
inline constexpr Risorsa CreaDocumento{"CreaDocumento", "CREA NUOVO DOCUMENTO Calcora"};
// A dialog filter in the "Text|*.ext" form that registro.h describes for source filters: the part
// before "|" is shown, and the pattern after it is matched.
inline constexpr Risorsa FiltroDocumento{"FiltroDocumento", "Documento di Calcora |*.XQXE"};
// \r\n\r\n leaves an empty line between the statement and the question.
inline constexpr Risorsa DocumentoEsistente{"DocumentoEsistente",
                                            "DOCUMENTO gi\xE0 esistente.\r\n\r\nSostituire il DOCUMENTO?"};
}  // namespace ris

}  // namespace tarivox
