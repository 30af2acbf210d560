// The output name given to the driver: refused as the form refuses it, and
// never given the document's extension twice.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "driver_support.h"

namespace {

namespace fs = std::filesystem;
using namespace tarivox::test::driver;

// The caption passed with --caption in every run here, so each run uses the same tree node and the
// same source.
const char* const kCuneo = "Prezzario opere edili ed impiantistiche C.C.I.A.A.  CUNEO";

// Names come back in directory-iteration order, unsorted; the one comparison against it expects a
// single entry, so order does not matter.
std::vector<std::string> Contenuto(const std::string& cartella) {
  std::vector<std::string> nomi;
  for (const auto& e : fs::directory_iterator(cartella)) nomi.push_back(e.path().filename().string());
  return nomi;
}

TEST(NomeRisultato, UnNomeCheFinisceConLEstensioneNonLaRiceveDueVolte) {
  const std::string out = Cartella("estensione");
  Uscita u = Esegui({"--caption", kCuneo, "--source", Dato("cuneo.txt"), "--output-dir", out, "--output-name",
                     "listino.XQXE"});
  ASSERT_EQ(u.codice, 0) << u.testo;
  // The message names the file that was written, and it is the only one.
  EXPECT_NE(u.testo.find(out + "/listino.XQXE\r\n"), std::string::npos) << u.testo;
  // The name already ends in ".XQXE", so this proves the driver wrote that exact file and no
  // "listino.XQXE.XQXE" beside it.
  EXPECT_EQ(Contenuto(out), std::vector<std::string>{"listino.XQXE"});
}

TEST(NomeRisultato, NomiRifiutatiComeLiRifiutaLaForm) {
  const std::string out = Cartella("rifiutati");
  const std::string nonValido = "Messaggio: Il nome del file/directory non \xC3\xA8 valido.";
  const std::string manca = "INFORMAZIONE: Inserire un path e un nome per salvare il file convertito\n";
  struct Caso {
    const char* nome;
    std::string messaggio;
  } casi[] = {
      {"", manca},     {"   ", manca}, {".XQXE", manca},   {"..", nonValido}, {".", nonValido},
      {".x", nonValido}, {"-x", nonValido}, {"--help", nonValido}, {"a/b", nonValido},
  };
  // Empty, blank-only and extension-only names expect the missing-name message; the rest expect
  // the invalid-name message.
  for (const auto& c : casi) {
    Uscita u = Esegui({"--caption", kCuneo, "--source", Dato("cuneo.txt"), "--output-dir", out, "--output-name", c.nome});
    EXPECT_EQ(u.codice, 1) << "[" << c.nome << "] " << u.testo;
    // rfind with position 0 is a prefix test: the output must start with the message, not merely
    // contain it.
    EXPECT_EQ(u.testo.rfind(c.messaggio, 0), 0u) << "[" << c.nome << "] " << u.testo;
  }
  // Checked after all nine cases: no refused name may leave any file in the shared folder.
  EXPECT_TRUE(fs::is_empty(out));
}

}  // namespace
