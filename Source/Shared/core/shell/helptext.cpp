/*
 * Cuts the help pane's rich text out of a help file held in memory. Carica flattens the file to
 * one line and turns the accent escapes into single bytes. Blocco then finds a key in that text,
 * cuts from it to the next procedure marker, adds the edition's paragraph prefix and puts the
 * whole behind the header from IntestazioneRTF. The edition table ties each language code to the
 * title that selects the general block, the text that opens that block and the two prefixes.
 * TestoAiuto remembers the last key served, so asking again for the same block yields nothing.
 */
#include "Shared/core/shell/helptext.h"

namespace tarivox {

namespace {

// One row per language edition. codice is matched exactly, titolo is looked for inside a requested
// key, and chiaveTitolo is the text that opens the general block in the help file. The two
// prefixes go in front of a general block and a procedure block.
struct Edizione {
  const char* codice;
  const char* titolo;
  const char* chiaveTitolo;
  const char* prefissoGenerale;
  const char* prefissoProcedura;
};

// Italian, English and Spanish headers end in "\plain\f1\": their block
// prefixes complete that control word.
const Edizione kEdizioni[] = {
    {"IT", "INFORMAZIONI GENERALI", R"(INFORMAZIONI GENERALI\par)",
     R"(pard\s0\tx850\tx1134\tx1701\tx6378\qc\f2\fs16 )", R"(fs28\b )"},
    {"FR", "INFORMATIONS G\xC9N\xC9RALES", "INFORMATIONS G\xC9N\xC9RALES\\par", "", R"(\fs28\b )"},
    {"EN", "GENERAL INFORMATION", R"(GENERAL INFORMATION\par)", R"(pard\s0\tx850\tx1134\tx1701\tx6378\qc\f2\fs16 )",
     R"(fs28\b )"},
    {"ES", "INFORMACIONES GENERALES", R"(INFORMACIONES GENERALES\par)",
     R"(pard\s0\tx850\tx1134\tx1701\tx6378\qc\f2\fs16 )", R"(fs28\b )"},
    {"PTB", "INFORMA\xC7\xC3O GERAL", "INFORMA\xC7\xC3O GERAL\\fs24\\par", R"(\qc\f2\cf2\fs24 )",
     R"(\ql\f1\cf2\fs32\b )"},
};

const Edizione* TrovaEdizione(const std::string& codice) {
  for (const Edizione& e : kEdizioni) {
    if (codice == e.codice) return &e;
  }
  return nullptr;
}

const char* const kH1 =
    R"({\rtf1\ansi\deflang1040\ftnbj\uc1{\fonttbl{\f0 \froman \fcharset0 Times New Roman;}{\f1 \fswiss \fcharset0 Arial;}{\f2 \fswiss \fcharset0 SwitzerlandBlack;}{\f3 \fswiss \fcharset0 MS Sans Serif;}})";
const char* const kC1 =
    R"({\colortbl ;\red255\green255\blue255 ;\red255\green0\blue0 ;\red0\green0\blue0 ;\red15\green15\blue15 ;\red0\green0\blue255 ;\red128\green0\blue128 ;})";
const char* const kC2 = R"({\colortbl ;\red255\green255\blue255 ;\red255\green0\blue0;red0\green0\blue0 ;})";
const char* const kS1 = R"({\stylesheet{\fs24\cf0\cb1 Normal;}{\cs1\cf0\cb1 Default Paragraph Font;}{\s2\cf0\cb1 ;}})";
const char* const kD =
    R"(}}\paperw11908\paperh16833\margl1134\margr1134\margt1417\margb1134\headery720\footery720\formshade\aenddoc\aftnnrlc\sectd\marglsxn1134\margrsxn1134\margtsxn1417\margbsxn1134\headery720\footery720\sbkpage\pgncont\pgndec \plain\f1\)";
const char* const kF1 =
    R"({\rtf1\ansi\deflang1040\ftnbj\uc1{\fonttbl{\f0 \froman \fcharset0 Times New Roman;}{\f1 \fswiss \fcharset0 Arial;}})";
const char* const kF2 = R"({\colortbl ;\red255\green255\blue255 ;\red0\green0\blue0 ;\red255\green0\blue0;})";
const char* const kF3 =
    R"({\stylesheet{\fs24\cf2\cb1 Normal;}{\cs1\cf2\cb1 Default Paragraph Font;}}\paperw11908\paperh16833\margl1417\margr1417\margt1417\margb1134\headery720\footery720\formshade\aendnotes\aftnnrlc)";
const char* const kF4 =
    R"(\sectd\marglsxn1417\margrsxn1417\margtsxn1417\margbsxn1134\headery720\footery720\sbkpage\pgncont\pgndec\plain\f1\fs24\qc\cf2\fs16)";
const char* const kP1 =
    R"({\rtf1\ansi\deflang1040\ftnbj\uc1{\fonttbl{\f0 \froman \fcharset0 Times New Roman;}{\f1 \fswiss \fcharset0 Arial;}{\f2 \fswiss \fcharset0 SwitzerlandBlack;}}{\colortbl ;\red255\green255\blue255 ;\red0\green0\blue0 ;\red15\green15\blue15)";
const char* const kP2 =
    R"(;\red0\green0\blue255 ;}{\stylesheet{\fs24\cf2\cb1 Normal;}{\cs1\cf2\cb1 Default Paragraph Font;}{\s2\cf0\cb1 ;}}\paperw11908\paperh16833\margl1417\margr1417\margt1417\margb1134\headery720\footery720\formshade\aendnotes\aftnnrlc\sectd)";
const char* const kP3 =
    R"(\marglsxn1417\margrsxn1417\margtsxn1417\margbsxn1134\headery720\footery720\sbkpage\pgncont\pgndec\plain\f1\fs24\qc\f2\cf2\fs16)";

// The group is left open after \operator. It is only used right before kD, whose leading "}}"
// closes the operator and info groups.
std::string Info(const std::string& titolo) {
  return R"({\info{\title )" + titolo + R"(}{\author Tarivox}{\company Kavro}{\operator)";
}

// The caption ends where the markup of the help file goes on: a marker is
// matched only as a whole, so a caption that begins another never finds the
// longer one's block.
bool FineDidascalia(const std::string& testo, std::size_t pos) {
  // Example: for the key "PROCEDURA:Tariffe", an occurrence followed by " edili" is passed over.
  // One followed by "\par" or by the end of the text is taken.
  return pos >= testo.size() || testo[pos] == '\\' || testo[pos] == '{' || testo[pos] == '}';
}

void TogliTutte(std::string& s, const std::string& cosa) {
  if (cosa.empty()) return;
  // The search restarts at the erase point, so an occurrence formed by joining the text around a
  // removed one goes too.
  for (std::size_t p = s.find(cosa); p != std::string::npos; p = s.find(cosa, p)) s.erase(p, cosa.size());
}

}  // namespace

std::string SostituisciAccentiRTF(const std::string& testo) {
  // The accented letters the help files escape; other escapes stay.
  static const char* const kCodici[] = {"c0", "c1", "c2", "c3", "c4", "c7", "c8", "c9", "ca", "cb", "cc",
                                        "cd", "ce", "cf", "d1", "d2", "d3", "d4", "d5", "d6", "d9", "da",
                                        "db", "dc", "dd", "9f", "e0", "e1", "e2", "e3", "e4", "e5", "e7",
                                        "e8", "e9", "ea", "eb", "ec", "ed", "ee", "ef", "f1", "f2", "f3",
                                        "f4", "f5", "f6", "f9", "fa", "fb", "fc", "fd", "ff"};
  std::string r = testo;
  for (const char* codice : kCodici) {
    const std::string escape = std::string("\\'") + codice;
    // The two hex digits become the byte value, so "c0" gives 192. Only lower-case digits match,
    // so an escape written in upper case stays as it is.
    const char carattere = static_cast<char>(std::stoi(codice, nullptr, 16));
    // Each four-character escape shrinks to one byte. The next search starts past that byte, so
    // the byte is never read again as part of an escape.
    for (std::size_t p = r.find(escape); p != std::string::npos; p = r.find(escape, p + 1)) {
      r.replace(p, escape.size(), 1, carattere);
    }
  }
  return r;
}

std::string TitoloGenerale(const std::string& codice) {
  const Edizione* e = TrovaEdizione(codice);
  return e ? e->titolo : "";
}

std::string IntestazioneRTF(const std::string& codice) {
  // Italian and Spanish share every part but the title put in the info group. English differs only
  // in its colour table.
  if (codice == "IT" || codice == "ES") return std::string(kH1) + kC1 + kS1 + Info(TitoloGenerale(codice)) + kD;
  if (codice == "EN") return std::string(kH1) + kC2 + kS1 + Info(TitoloGenerale(codice)) + kD;
  if (codice == "FR") return std::string(kF1) + kF2 + kF3 + kF4;
  if (codice == "PTB") return std::string(kP1) + kP2 + kP3;
  return "";
}

void TestoAiuto::Carica(const std::string& contenutoFile) {
  std::string senzaRighe;
  senzaRighe.reserve(contenutoFile.size());
  // Every CR and LF is dropped, so a search in Blocco can match text that ran across a line end in
  // the file.
  for (char c : contenutoFile) {
    if (c != '\r' && c != '\n') senzaRighe += c;
  }
  testo_ = SostituisciAccentiRTF(senzaRighe);
  // The new text forgets the key shown, so the next Blocco serves a block even for that key.
  chiaveCorrente_.clear();
  caricato_ = true;
}

std::optional<std::string> TestoAiuto::Blocco(const std::string& codice, const std::string& chiaveData) {
  std::string chiave = chiaveData;
  if (chiave == kMarcaProcedura || chiave == chiaveCorrente_) return std::nullopt;
  const Edizione* e = TrovaEdizione(codice);
  std::string blocco;
  if (e) {
    // A key that contains the edition's title anywhere counts as the general one. It is then
    // replaced by the text that opens the general block.
    const bool generale = chiave.find(e->titolo) != std::string::npos;
    std::size_t p = std::string::npos;
    if (generale) {
      chiave = e->chiaveTitolo;
      // After a general block, chiaveCorrente_ holds that opening text, so this second check stops
      // the general block from being served twice.
      if (chiave == chiaveCorrente_) return std::nullopt;
      p = testo_.find(chiave);
    } else {
      for (p = testo_.find(chiave); p != std::string::npos && !FineDidascalia(testo_, p + chiave.size());
           p = testo_.find(chiave, p + 1)) {
      }
    }
    if (p == std::string::npos) return std::nullopt;
    if (generale) {
      // The general block runs from its opening text onwards. Every copy of that text is removed
      // from it, the first one included.
      blocco = testo_.substr(p);
      TogliTutte(blocco, e->chiaveTitolo);
      blocco = e->prefissoGenerale + blocco;
    } else {
      // The block's own marker goes; what follows it is the caption.
      blocco = e->prefissoProcedura + testo_.substr(p + std::char_traits<char>::length(kMarcaProcedura));
    }
  }
  // A block runs to the next procedure's marker.
  const std::size_t prossimo = blocco.find(kMarcaProcedura);
  // Only the part before the next marker is kept, closed by "}}". With no next marker, the block
  // runs to the end of the help text. For a code of no edition, the block stays empty and the
  // header is empty too.
  if (prossimo != std::string::npos) blocco = blocco.substr(0, prossimo) + "}}";
  // The key is recorded even for an empty result, so asking for it again returns nothing.
  chiaveCorrente_ = chiave;
  return IntestazioneRTF(codice) + blocco;
}

}  // namespace tarivox
