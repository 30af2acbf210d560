// Start-up of the program and the process-wide values it fixes: the
// program's path and first argument, the version constants of the language
// edition, the program folder, the provider name, and the settings written
// at every start.
#pragma once

#include <functional>
#include <string>

#include "Platform/settingsstore.h"

namespace tarivox {

// --- The program file and its first argument -------------------------------
// (The argument itself is kept by the core: ImpostaArgomentoAvvio.)

// Set first thing at start (the full path of the program file).
void ImpostaPercorsoProgramma(const std::string& percorso);
// The program file as it was started (argv[0]): a symbolic link to the
// program in a folder of its own, with the edition's settings file and the
// Resources folder beside it, makes that folder the program folder. A name
// found through PATH, or a folder without Resources, gives the real program
// file (`eseguibile`, what /proc/self/exe names).
std::string PercorsoProgrammaAvviato(const std::string& argv0, const std::string& eseguibile);
const std::string& PercorsoProgramma();
// The folder of the program file, with one trailing "/".
std::string CartellaPercorsoProgramma();
// The program file's name without folder and extension ("tarivox").
std::string NomeBaseProgramma();

// The first command-line argument is ArgomentoAvvio() (argomentoavvio.h).
// Started exactly with "/noCtrlEsec" (the second instance that opens the
// BC3 browser).
bool AvviatoNoCtrlEsec();
// The first argument is empty or, in any letter case, "calcora".
bool ArgomentoVuotoOCalcora();

// --- Settings under registry-like keys --------------------------------------

using Radice = SettingsStore::Scope;

// Writes a text value; an empty value name writes the key's default value.
// One leading "\" of the key is dropped. False when the write fails.
bool ScriviRegistro(Radice radice, const std::string& chiave, const std::string& nome, const std::string& testo);
// Reads a text value into `testo`: true when read, whatever its length. A
// value that is missing is unreadable: then a non-empty `testo` is written
// as default (and the result is that write's), an empty one gives
// false and stays as it is. Opening the key creates it.
bool LeggiRegistro(Radice radice, const std::string& chiave, const std::string& nome, std::string& testo);

// --- Start-up steps, in the order they run ----------------------------------

// Step 1: the settings the program and its database engines rely on.
void RegistraAppPath();
void ImpostaBDE();
// The engine files shipped in `cartellaProgramma` ("/" at the end) get a
// leading "_" when the installed engine folder holds all eight of them, and
// lose it otherwise.
void ControllaFileBDE(const std::string& cartellaProgramma);
void LeggiCambioLiraEuro();

// Step 3: the version constants of the edition of the full language code.
void ImpostaVersioni(const std::string& codice);
double VersioneProgramma();
const std::string& VersioneStr();
const std::string& VersioneRegistry();
// "\SOFTWARE\Kavro\Tarivox\" followed by VersioneRegistry.
const std::string& ChiaveRegistro();

// Step 4: the single-instance handshake. True when a running instance
// answered (it has come forward and this one must end).
bool ControllaIstanza();
bool AltraIstanzaAttiva();
// The message name of the handshake, "MSG_Tarivox" (tests give their own,
// so that they never talk to a running program).
const std::string& MessaggioIstanza();
void ImpostaMessaggioIstanza(const std::string& nome);

// Step 7: the program folder, the process formats and the provider name.
void ImpostaDirProgramma();
const std::string& DirProgramma();
void ImpostaFormatiProgramma();
void LeggiDBProvider();
const std::string& DBProvider();

// Run when the main window is created: the version key and the folder.
void RegistraVersione();

// The whole start in its order, then `finestraPrincipale`, which builds the
// main window and runs the event loop and whose result is the program's
// exit status. Without the edition's language resources the "ATTENTION"
// message is the only one shown: the program ends with status 1 and no
// main window is built. When another instance answers, it ends with 0.
int AvviaProgramma(const std::function<int()>& finestraPrincipale);

// Test support: forgets the instance answer and sets the values back to
// their state before start-up.
void AzzeraValoriAvvio();

}  // namespace tarivox
