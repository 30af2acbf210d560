// A save whose helper threads run out of memory. This executable replaces the
// global allocation functions so that, when asked, every allocation made off
// the main thread fails: it stands apart from the other document tests.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <thread>

#include "Platform/fileutil.h"
#include "Shared/document/XMLQxe.h"

namespace {
std::atomic<bool> gFallisceFuoriDalPrincipale{false};
const std::thread::id gPrincipale = std::this_thread::get_id();
}  // namespace

void* operator new(std::size_t n) {
  if (gFallisceFuoriDalPrincipale.load(std::memory_order_relaxed) && std::this_thread::get_id() != gPrincipale)
    throw std::bad_alloc();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace tarivox {
namespace {

// Long lists are made into markup on other threads while the main one
// writes: memory that runs out there, even as a thread sets itself up, ends
// the save with the error on the caller's side, never the program, and
// leaves the old file as it was and no temporary beside it. Both kinds of
// long list: built in the tree, and written as it comes.
TEST(SalvataggioXQXESenzaMemoria, MemoryRunningOutOnTheSavesThreadsFailsTheSaveAlone) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "save_memory_test";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  auto albero = NewQxeDocumento();
  auto flusso = NewQxeDocumento();
  auto lista = flusso.QxeMisurazioni().QxeElencoPrezzi();
  lista.ScriviVociSubito();
  TXMLVoceCompatta compatta(lista);
  for (int i = 0; i < 40000; ++i) {
    const std::string n = std::to_string(i);
    const std::string estesa = "Voce di elenco numero " + n + " con una descrizione lunga & <segni>";
    auto item = albero.QxeMisurazioni().QxeElencoPrezzi().Add();
    item.SetTariffa("01.A." + n);
    item.SetDesEstesa(estesa);
    item.SetID(std::to_string(i + 2));
    using E = TXMLEPItemType;
    compatta.Inizia();
    compatta.Testo(E::k_Tariffa, "01.A." + n);
    compatta.Testo(E::k_DesEstesa, estesa);
    compatta.Testo(E::k_ID, std::to_string(i + 2));
    compatta.Fine();
  }
  for (const auto& [doc, nome] : {std::pair{albero, "Albero.XQXE"}, std::pair{flusso, "Flusso.XQXE"}}) {
    SCOPED_TRACE(nome);
    const std::string file = (dir / nome).string();
    const std::string atteso = doc.Xml();
    ScriviFileAtomico(file, "contenuto precedente");
    gFallisceFuoriDalPrincipale = true;
    EXPECT_THROW(doc.SaveToFile(file), std::bad_alloc);
    gFallisceFuoriDalPrincipale = false;
    EXPECT_EQ(LeggiFile(file), "contenuto precedente");
    // A save's temporary file is a hidden one beside the target.
    for (const auto& e : std::filesystem::directory_iterator(dir))
      EXPECT_FALSE(e.path().filename().string().starts_with(".")) << e.path();
    // The same save with memory to spare writes the whole list.
    doc.SaveToFile(file);
    EXPECT_TRUE(LeggiFile(file) == atteso);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tarivox
