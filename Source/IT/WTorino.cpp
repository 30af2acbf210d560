#include "IT/WTorino.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include "IT/numeroitaliano.h"
#include "Platform/fileutil.h"
#include "Platform/realtext.h"
#include "Platform/messagesink.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/WTarivox.h"
#include "Shared/core/contestoconversione.h"
#include "Shared/core/exportqxe.h"
#include "Shared/core/lettura.h"
#include "Shared/core/routines.h"
#include "Shared/core/textfile.h"

namespace tarivox {

namespace {

struct Edizione {
  const char* chiave;
  const char* data;
};
// The keys of the file names, tested in this order, and the date line that
// closes each block of the edition.
constexpr Edizione kEdizioni[] = {
    {"prezzi.to", "01.01.1991"},    // Materiali e Opere 1991
    {"prezzi.txt", "03.05.1993"},   // Materiali e Opere 1993
    {"lpae030.txt", "01.07.1991"},  // Impianti Termici e Gas
};

// The code line, cut or padded to 12 characters: 1-3 the chapter (a first
// "P" marks a material), 4-6 the group ("A00": a record to pass over),
// 8-10 and 12 the sub-item.
struct Codice {
  std::string riga, k, g, v, c;
  explicit Codice(const std::string& linea) : riga(AllineaSinistra(linea, 12, ' ')) {
    k = riga.substr(0, 3);
    g = riga.substr(3, 3);
    v = riga.substr(7, 3);
    c = riga.substr(11, 1);
    // A sub-item number wider than its column ("A100") is kept whole with
    // the letter after it: cut to the column it would become another code.
    const std::string l = TrimTesto(linea);
    if (l.size() > 10 && l[6] == ' ' && l[10] != ' ') {
      const size_t fine = l.find(' ', 7);
      v = l.substr(7, fine == std::string::npos ? std::string::npos : fine - 7);
      c = fine == std::string::npos ? "" : TrimTesto(l.substr(fine + 1));
    }
  }
};

// A code line begins with its chapter: a letter and two digits ("A01",
// "P01").
bool RigaDiCodice(const std::string& linea) {
  return linea.size() >= 3 && IsLettera(linea[0]) && IsCifra(linea[1]) && IsCifra(linea[2]);
}

// The price line of a sub-item: lire as whole numbers with leading zeros
// ("0012500"), read by the Italian routine like any price; a lone "-" is
// no price; a text that is no number is 0 with a warning naming the item,
// the text and its line.
double PrezzoTorino(const std::string& riga, const std::string& codice, const std::string& file, long n,
                    ContestoConversione& ctx) {
  const std::string t = TrimTesto(riga);
  if (t == "-") return 0;
  return PrezzoItaliano(t, TrimTesto(codice), Luogo{file, {}, n, {}}, ctx);
}

// The price as a percentage note writes it: digits without their leading
// zeros, another number as its value.
std::string TestoPrezzoTorino(const std::string& riga, double valore) {
  const std::string t = TrimTesto(riga);
  if (!t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return IsCifra(c); })) {
    const size_t primo = t.find_first_not_of('0');
    return primo == std::string::npos ? "0" : t.substr(primo);
  }
  return NumeroItaliano(t) ? RealToText(valore) : t;
}

class LettoreTorino {
 public:
  LettoreTorino(const OpzioniTorino& o, const std::string& sorgente, TExportSuper* opere, TExportSuper* materiali,
                ContestoConversione& ctx)
      : o_(o), sorgente_(sorgente), opere_(opere), materiali_(materiali), ctx_(ctx) {}

  void Leggi() {
    const int edizione = EdizioneTorino(sorgente_);
    if (edizione == 0)
      throw TarivoxError("Non sono presenti file validi per la conversione").Proprio(mb::ICONERROR);
    data_ = DataEdizioneTorino(edizione);
    f_.Open(sorgente_);
    ctx_.ImpostaMassimo(ContaRighe(sorgente_));

    std::string codice;
    long rigaCodice = 0;
    bool pendente = false;
    bool primoRecord = true;
    for (;;) {
      ctx_.ControllaAnnullamento();
      if (!pendente) {
        if (!Riga(codice)) break;
        rigaCodice = n_;
      }
      pendente = false;
      // A blank line between records carries no code.
      if (TrimTesto(codice).empty()) continue;
      // Before the first record, a title, a note or a date: no code line
      // (a letter and two digits) and no data.
      if (primoRecord && !RigaDiCodice(codice)) continue;
      primoRecord = false;
      const Codice cod(codice);
      const bool materiale = cod.k[0] == 'P' || cod.k[0] == 'p';
      if (MaiuscoloCp1252(cod.g) == "A00" || (materiale && !o_.Materiali)) {
        Blocco(codice, rigaCodice);
        continue;
      }
      TExportSuper* exp = materiale ? materiali_ : opere_;
      const BloccoTorino a = ComponiBloccoTorino(Blocco(codice, rigaCodice));
      if (exp) {
        exp->AzzeraRecord(0);
        exp->RecEP.Gruppo = cod.k + "." + cod.g + ".";
        exp->RecEP.DesEstesa = a.descrizione;
        ScriviVoce(*exp, ctx_);
        exp->AzzeraRecord(0);
      }
      // The sub-items: the lines that follow with the group's characters
      // 4-6; the first other one is the next record's code line.
      std::string linea;
      while (Riga(linea)) {
        ctx_.ControllaAnnullamento();
        if (TrimTesto(linea).empty()) continue;
        const Codice sub(linea);
        if (sub.g != cod.g) {
          codice = linea;
          rigaCodice = n_;
          pendente = true;
          break;
        }
        const long rigaSub = n_;
        const std::vector<std::string> righe = Blocco(linea, rigaSub);
        BloccoTorino b = ComponiBloccoTorino(righe);
        // A sub-item's text begins with its own first line: no other field
        // takes it.
        if (righe.size() > 3) b.descrizione = PulisciBloccoTorino(TrimTesto(righe[0]) + " " + b.descrizione);
        double valore = PrezzoTorino(b.prezzo, linea, sorgente_, n_ - 1, ctx_);
        if (TrimTesto(b.unita) == "%") {
          b.descrizione += " (" + TestoPrezzoTorino(b.prezzo, valore) + "%" + ")";
          valore = 0;
        }
        if (!exp) continue;
        TRecEP& rec = exp->RecEP;
        exp->AzzeraRecord(0);
        rec.SubVoce = sub.v + "/" + sub.c;
        const std::string breve =
            TrimTesto(AllineaSinistra(TrimTesto(a.titolo) + " " + TrimTesto(b.descrizione), 200, ' '));
        rec.DesRidotta = exp->FormConv ? exp->FormConv->PulisciDesRidotta(breve) : breve;
        rec.DesEstesa = b.descrizione;
        rec.UnMisura = b.unita;
        rec.Prezzo1 = valore;
        ScriviVoce(*exp, ctx_);
        exp->AzzeraRecord(0);
      }
    }
    ctx_.Completa();
  }

 private:
  // The next line, from the DOS code page into the program's; false at the
  // end of the file.
  bool Riga(std::string& s) {
    if (!f_.ReadLine(s)) return false;
    ++n_;
    s = ConvertiDaOem(s);
    return true;
  }

  // The lines after a code line up to its date line. Every record of the
  // lists is closed by that line: a file that ends inside a record is cut
  // short or is not a list of this edition, and is refused rather than
  // read into a document with a record made of whatever the file held.
  std::vector<std::string> Blocco(const std::string& codice, long rigaCodice) {
    std::vector<std::string> righe;
    std::string s;
    for (;;) {
      ctx_.ControllaAnnullamento();
      if (!Riga(s))
        throw TarivoxError("Il file termina prima della riga \"" + data_ + "\" che chiude la voce \"" +
                               TrimTesto(codice) + "\": non \xE8 un listino della Citt\xE0 di Torino completo.",
                           Didascalia::Errore, Luogo{sorgente_, {}, rigaCodice, {}}).Proprio(mb::ICONERROR);
      if (TrimTesto(s) == data_) return righe;
      righe.push_back(std::move(s));
    }
  }

  const OpzioniTorino& o_;
  const std::string& sorgente_;
  TExportSuper* opere_;
  TExportSuper* materiali_;
  ContestoConversione& ctx_;
  TextFileReader f_;
  std::string data_;
  long n_ = 0;  // lines read
};

// A file already at a target, kept aside while the two files are put in
// place: when the second cannot be, the first goes back as it was.
class Riserva {
 public:
  explicit Riserva(std::string target) : target_(std::move(target)) {
    esisteva_ = EsisteFile(target_);
    if (!esisteva_) return;
    std::string modello = target_;
    const size_t barra = modello.rfind('/');
    modello.insert(barra == std::string::npos ? 0 : barra + 1, ".");
    modello += ".riserva.XXXXXX";
    const int fd = ::mkstemp(modello.data());
    if (fd < 0) throw TarivoxError("Impossibile creare la copia di riserva di \"" + target_ + "\"");
    ::close(fd);
    copia_ = modello;
    // A second name of the same file where the file system allows it,
    // otherwise a copy.
    std::error_code e;
    std::filesystem::remove(copia_, e);
    std::filesystem::create_hard_link(target_, copia_, e);
    if (e) std::filesystem::copy_file(target_, copia_, std::filesystem::copy_options::overwrite_existing, e);
    if (e) {
      std::remove(copia_.c_str());
      copia_.clear();
      throw TarivoxError("Impossibile creare la copia di riserva di \"" + target_ + "\"");
    }
  }
  ~Riserva() {
    if (!copia_.empty()) std::remove(copia_.c_str());
  }
  Riserva(const Riserva&) = delete;
  Riserva& operator=(const Riserva&) = delete;

  void Ripristina() {
    if (esisteva_) {
      if (::rename(copia_.c_str(), target_.c_str()) == 0) copia_.clear();
    } else {
      std::remove(target_.c_str());
    }
  }

 private:
  std::string target_, copia_;
  bool esisteva_ = false;
};

}  // namespace

int EdizioneTorino(const std::string& sorgente) {
  const size_t barra = sorgente.find_last_of("/\\");
  const std::string nome = MinuscoloCp1252(barra == std::string::npos ? sorgente : sorgente.substr(barra + 1));
  for (int i = 0; i < 3; ++i)
    if (nome.find(kEdizioni[i].chiave) != std::string::npos) return i + 1;
  return 0;
}

std::string DataEdizioneTorino(int edizione) {
  return edizione >= 1 && edizione <= 3 ? kEdizioni[edizione - 1].data : "";
}

std::string PulisciBloccoTorino(std::string s) {
  SostituisciFinchePresente("  ", " ", s);
  SostituisciFinchePresente("..", ".", s);
  return s;
}

BloccoTorino ComponiBloccoTorino(const std::vector<std::string>& righe) {
  BloccoTorino b;
  const size_t n = righe.size();
  if (n == 0) return b;
  b.titolo = PulisciBloccoTorino(righe[0]);
  b.prezzo = righe[n - 1];
  // A block of one line is its own title and text, with no unit and no price.
  if (n == 1) {
    b.descrizione = righe[0];
    b.prezzo.clear();
    return b;
  }
  // Two lines, the second without a digit: a text and its unit, no price.
  if (n == 2 && std::none_of(righe[1].begin(), righe[1].end(), [](char c) { return IsCifra(c); })) {
    b.descrizione = righe[0];
    b.unita = righe[1];
    b.prezzo.clear();
    return b;
  }
  b.unita = righe[n - 2];
  if (n <= 3) {
    b.descrizione = righe[0];
    return b;
  }
  std::string d;
  for (size_t i = 1; i + 2 < n; ++i) {
    // A word broken at the end of a line with "-" is joined again; the
    // fixed-layout lines may be padded with blanks after the "-".
    std::string riga = righe[i];
    const size_t fine = riga.find_last_not_of(' ');
    if (fine != std::string::npos && riga[fine] == '-') {
      d += riga.substr(0, fine);
    } else {
      d += riga + " ";
    }
  }
  b.descrizione = PulisciBloccoTorino(d);
  return b;
}

void LeggiPrezzarioTorino(const OpzioniTorino& o, const std::string& sorgente, TExportSuper* opere,
                          TExportSuper* materiali, ContestoConversione& ctx) {
  LettoreTorino(o, sorgente, opere, materiali, ctx).Leggi();
}

EsitoConversione EseguiTorino(const RichiestaLettura& r, const DestinazioneDocumento& d, ContestoConversione& ctx) {
  OpzioniTorino o;
  o.Materiali = r.Opzione("materiali") == "si";
  const int edizione = EdizioneTorino(r.sorgente);
  if (edizione == 0) {
    MostraErrore(TarivoxError("Non sono presenti file validi per la conversione").Proprio(mb::ICONERROR));
    return EsitoConversione::Errore;
  }

  auto nuovo = [&](const std::string& nome) {
    auto e = std::make_unique<TExportQXE>(d.proprietario);
    ImpostaUscita(*e, d.cartella, nome, r.sorgente);
    return e;
  };
  std::unique_ptr<TExportQXE> materiali, opere = nuovo(d.nome);
  bool materialiAperto = false, opereAperto = false;
  auto scarta = [&] {
    for (TExportQXE* e : {materiali.get(), opere.get()}) {
      if (!e) continue;
      try {
        e->AnnullaDocumento();
      } catch (...) {
      }
      e->ChiudiDocumento();
    }
  };
  try {
    // The source is opened before anything is asked about the outputs.
    TextFileReader(r.sorgente).Close();
    // The materials file first, then the works; the third edition has no
    // materials. A file the user does not let be replaced is not written.
    if (o.Materiali && edizione != 3) {
      materiali = nuovo(d.nome + "-Mat");
      materialiAperto = materiali->ApriDocumento(1, 0);
    }
    opereAperto = opere->ApriDocumento(1, 0);
    if (!materialiAperto && !opereAperto) {
      scarta();
      return EsitoConversione::Rifiutata;
    }
    LeggiPrezzarioTorino(o, r.sorgente, opereAperto ? opere.get() : nullptr,
                         materialiAperto ? materiali.get() : nullptr, ctx);
    if (ctx.VociScritte() == 0) throw ErroreNessunaVoce();
  } catch (const OperazioneAnnullata&) {
    scarta();
    return EsitoConversione::Annullata;
  } catch (const std::exception& e) {
    // Ours or a failure of memory: shown, nothing left behind.
    scarta();
    MostraErrore(e);
    return EsitoConversione::Errore;
  }

  // The general data go into both files. The materials file is put in
  // place first; when the works file then fails, the materials file goes
  // back to what it was, so that the two always belong to the same run.
  try {
    std::unique_ptr<Riserva> riserva;
    if (materialiAperto && opereAperto) riserva = std::make_unique<Riserva>(materiali->FileRisultato());
    if (materialiAperto) materiali->ScriviDatiGenerali();
    if (opereAperto) {
      try {
        opere->ScriviDatiGenerali();
      } catch (...) {
        if (riserva) riserva->Ripristina();
        throw;
      }
    }
  } catch (const std::exception& e) {
    // Only what is still pending is discarded: a file put in place and then
    // restored stays as it was.
    for (TExportQXE* x : {materiali.get(), opere.get()})
      if (x) x->ChiudiDocumento();
    MostraErrore(e);
    return EsitoConversione::Errore;
  }
  if (materialiAperto) ctx.DocumentoScritto(materiali->FileRisultato());
  if (opereAperto) ctx.DocumentoScritto(opere->FileRisultato());
  for (TExportQXE* x : {materiali.get(), opere.get()})
    if (x) x->ChiudiDocumento();
  return EsitoConversione::Riuscita;
}

std::string TestoConversioneRiuscitaTorino(bool, const std::string&, const RisultatoConversione& risultato) {
  // The files named as they were written: an upper-cased name is another
  // file on this system.
  std::string scritti;
  for (const std::string& f : risultato.scritti) scritti += (scritti.empty() ? "" : "\r\n") + f;
  return "Ho creato il file " + scritti +
         " che dovr\xE0 essere aperto con un programma della famiglia Calcora.";
}

}  // namespace tarivox
