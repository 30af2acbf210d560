// The free routines that every converter, the exporters and the application
// frame share: the wait cursor, the message box, replacing, splitting,
// joining, padding and counting in texts, reading one delimited line of a text
// file, conversions that give 0 instead of failing, DOS/Windows code-page
// conversion, folder names, the overwrite question and CRC-32.
//
// Texts are Windows-1252 bytes; positions count from 1; searches are exact,
// case-sensitive byte comparisons. The converters depend on the exact edge
// behaviour of these routines (which field a trailing separator yields, what
// an empty input gives), so it is part of their contract.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Shared/controls/numberformat.h"
#include "Shared/core/textfile.h"

namespace tarivox {

// --- Cursor and message box -------------------------------------------------

// The wait cursor is shown by whoever owns the screen; the core only calls
// these hooks, which do nothing until the program installs real ones.
struct CursorHooks {
  std::function<void()> attesa;      // show the wait cursor
  std::function<void()> ripristina;  // give the window under the mouse its own cursor back
};
// Installs the hooks and returns the previous ones.
CursorHooks SetCursorHooks(CursorHooks hooks);

void CursoreAttesa();
void RipristinaCursore();

// The program's message box: Windows flags (16 error, 48 warning, 64
// information, 65 OK/Cancel question) with the task-modal flag added; returns
// the identifier of the pressed button (id::OK, id::CANCEL, ...).
int MostraMessaggio(const std::string& Testo, const std::string& Titolo, uint16_t Flags);

// --- Replacing, splitting and joining ---------------------------------------

// Replaces, in S itself, every occurrence of Cerca by Nuovo, left to right,
// going on right after each inserted Nuovo (so it always ends). An empty Cerca
// changes nothing. S is searched whole, NUL bytes included: a text is its
// bytes, and a search that saw less than a replace would never agree with it.
void SostituisciTutto(std::string_view Cerca, std::string_view Nuovo, std::string& S);
inline void SostituisciTutto2(std::string_view Cerca, std::string_view Nuovo, std::string& S) {
  SostituisciTutto(Cerca, Nuovo, S);
}

// Replaces Cerca by Nuovo in S again and again while S still holds Cerca
// ("  " by " " until no two blanks are left). A round that does not make S
// shorter is the last, so the loop ends whatever the texts: a Nuovo as long
// as Cerca or longer is replaced in one round only.
void SostituisciFinchePresente(std::string_view Cerca, std::string_view Nuovo, std::string& S);

// S with Quanti characters deleted at position Da (from 1) and Nuovo inserted
// there; a Da beyond the end deletes nothing and appends Nuovo.
std::string SostituisciParte(std::string_view S, int Da, int Quanti, std::string_view Nuovo);

// S without any blank (other white space stays).
std::string TogliSpazi(std::string_view S);

// Appends to Lista the pieces of S between occurrences of Sep, then the rest
// after the last Sep ("a|b|" gives "a", "b", ""; "" gives one ""). An empty
// Sep appends S whole. Lista is not cleared.
void DividiStringa(std::string_view S, std::string_view Sep, std::vector<std::string>& Lista);

// The items of Lista joined with Sep. An empty list is an error (TarivoxError).
std::string UnisciLista(const std::vector<std::string>& Lista, std::string_view Sep);
// The same, but an empty list gives the empty text.
std::string UnisciListaAncheVuota(const std::vector<std::string>& Lista, std::string_view Sep);

// Field N (from 0) of S, a field being the text that ends at a Sep: the text
// after the last Sep is never returned, so readers append one Sep to a line
// before taking its fields. A missing field, a negative N and an empty Sep
// give the empty text; fields are not trimmed.
std::string EstraiCampo(std::string_view S, int N, std::string_view Sep);

// Clears Campi, reads one line of F and adds its fields split at every Sep
// (an empty line gives one empty field, "a;;b" gives "a", "", "b"). Past the
// end of the file it gives one empty field. A read error is thrown.
void LeggiRigaCampi(TextFileReader& F, char Sep, std::vector<std::string>& Campi);
// The same fields as views into Riga, which receives the line: they hold
// while Riga does not change.
void LeggiRigaCampi(TextFileReader& F, char Sep, std::string& Riga, std::vector<std::string_view>& Campi);

// --- Padding -----------------------------------------------------------------

// Exactly Larghezza characters: a shorter S padded on the left with Riempi, a
// longer S keeps its last Larghezza characters; Larghezza <= 0 gives "".
std::string AllineaDestra(std::string_view S, int Larghezza, char Riempi);
inline std::string AllineaDestra2(std::string_view S, int Larghezza, char Riempi) {
  return AllineaDestra(S, Larghezza, Riempi);
}
// Exactly Larghezza characters: padded on the right, a longer S keeps its
// first Larghezza characters; Larghezza <= 0 gives "".
inline std::string AllineaSinistra(std::string_view S, int Larghezza, char Riempi) {
  return AllineaSinistra3(S, Larghezza, Riempi);
}
inline std::string AllineaSinistra2(std::string_view S, int Larghezza, char Riempi) {
  return AllineaSinistra3(S, Larghezza, Riempi);
}

// --- Conversions and tests ---------------------------------------------------

// S as a real number ("." decimals, optional exponent, blanks around); 0 when
// it is not one. Never throws.
long double StrToFloatZero(std::string_view S);
// S as a 32-bit whole number (leading blanks and a sign allowed); 0 when it
// is not one or does not fit. Never throws.
int32_t StrToIntZero(std::string_view S);
// S as a date "DD/MM/YYYY" (two-digit years in the process century window;
// day and month alone give a date of the current year), in days since
// 30 December 1899; 0 when it is not a date. Never throws.
double StrToDateZero(std::string_view S);
// True when S, with every "," made ".", reads as in StrToFloatZero.
bool IsNumero(std::string_view S);
bool IsCifra(char C);
// True when V is exactly one ASCII letter (accented letters are not).
bool IsLettera(std::string_view V);
inline bool IsLettera(char C) { return IsLettera(std::string_view(&C, 1)); }
// True when S holds no "a" to "z".
bool SenzaMinuscole(std::string_view S);
double MinoreFloat(double A, double B);
int MaggioreIntero(int A, int B);

// Windows-1252 <-> the DOS code page (850), byte for byte, same length.
std::string ConvertiInOem(std::string_view S);
std::string ConvertiDaOem(std::string_view S);

// --- Counting ----------------------------------------------------------------

int ContaCarattere(char C, std::string_view S);
// Non-overlapping occurrences of Sub in S, left to right; 0 for an empty Sub.
int ContaOccorrenze(std::string_view Sub, std::string_view S);
// The number of non-empty lines of a text file (a line of blanks counts);
// 0 when the file cannot be opened or read. Never throws.
int ContaRighe(const std::string& NomeFile);

// --- Files, folders and the program's location -------------------------------

// True when the file cannot be used exclusively: it does not exist or cannot
// be opened, this process holds it open, another process holds a lock on it,
// or, for an Access database, its lock file (.ldb, .laccdb) lies beside it.
bool FileInUso(const std::string& NomeFile);

// S trimmed of blanks and control characters, without trailing "/", with
// exactly one "/" appended ("" gives "/").
std::string CartellaConBarra(std::string_view S);

// The folder of a path, without its trailing "/" ("" for a bare name; "/" for
// a file at the root).
std::string EstraiCartella(std::string_view NomeFile);

// Cartella must end with "/". A missing folder is created (one level, a
// failure is not reported) and the answer is yes; an existing
// Cartella + NomeFile asks the user whether to overwrite it.
bool ConfermaSovrascrittura(const std::string& Cartella, const std::string& NomeFile);

// The program's own full file name.
std::string NomeEseguibile();
// Cartella := the program's folder without the trailing "/"; NomeExe := the
// program file's name in upper case (ASCII letters).
void CartellaENomeProgramma(std::string& Cartella, std::string& NomeExe);

// --- CRC ---------------------------------------------------------------------

// The standard CRC-32 (zlib, PNG) of N bytes; 0 when N < 1.
uint32_t Crc32(const void* P, long N);
// Crc32 of S, first without blanks and TABs (SenzaSpazi), then lower-cased
// with the Windows-1252 table, accented capitals too (Minuscolo).
uint32_t CrcStringa(std::string_view S, bool Minuscolo, bool SenzaSpazi);
// CrcStringa(S, true, true): compares texts regardless of case and spacing.
uint32_t CrcTestoNormalizzato(std::string_view S);

}  // namespace tarivox
