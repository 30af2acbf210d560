// The help text of the edition: the whole help file, from which the block of
// a tree node is cut and put behind the edition's rich-text header.
#pragma once

#include <optional>
#include <string>

namespace tarivox {

// Replaces the RTF escapes of accented letters (\'e1 and the like, lower-case
// hex digits) by the Windows-1252 characters; other escapes stay.
std::string SostituisciAccentiRTF(const std::string& testo);

// The general title of an edition ("INFORMAZIONI GENERALI" for "IT"), ""
// for a code of none of the editions.
std::string TitoloGenerale(const std::string& codice);
// The rich-text header that every block of the edition is put behind.
std::string IntestazioneRTF(const std::string& codice);

class TestoAiuto {
 public:
  // The help file's bytes: its line breaks go (a help file keeps every
  // paragraph's text on one line) and the accent escapes are replaced.
  void Carica(const std::string& contenutoFile);
  bool Caricato() const { return caricato_; }
  const std::string& Testo() const { return testo_; }

  // The pane's new rich text for the block of `chiave` ("PROCEDURA:" and a
  // tree caption, or the edition's general title); nothing when the pane
  // keeps what it shows (the same key again, a key not in the text).
  std::optional<std::string> Blocco(const std::string& codice, const std::string& chiave);
  const std::string& ChiaveCorrente() const { return chiaveCorrente_; }

 private:
  std::string testo_;
  std::string chiaveCorrente_;
  bool caricato_ = false;
};

inline constexpr const char* kMarcaProcedura = "PROCEDURA:";

}  // namespace tarivox
