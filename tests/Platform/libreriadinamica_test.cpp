#include "Platform/libreriadinamica.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Platform/tarivoxerror.h"

namespace tarivox {
namespace {

// A library the system lacks, or one without the function asked for: the
// reader that needs it stops with an error naming the library, the program
// goes on.
TEST(LibreriaDinamica, AMissingLibraryOrFunctionIsAnErrorNamingTheLibrary) {
  struct Caso {
    const char* libreria;
    const char* funzione;
  };
  for (const Caso& c : {Caso{"libtarivox-assente.so.7", "strlen"}, Caso{"libc.so.6", "tarivox_funzione_assente"}}) {
    SCOPED_TRACE(c.libreria);
    try {
      const LibreriaDinamica l(c.libreria);
      std::size_t (*f)(const char*) = nullptr;
      l.Carica(f, c.funzione);
      ADD_FAILURE() << "no error";
    } catch (const TarivoxError& e) {
      EXPECT_NE(e.Messaggio().find(std::string("\"") + c.libreria + "\""), std::string::npos) << e.Messaggio();
    }
  }
  const LibreriaDinamica libc("libc.so.6");
  std::size_t (*lunghezza)(const char*) = nullptr;
  libc.Carica(lunghezza, "strlen");
  ASSERT_NE(lunghezza, nullptr);
  EXPECT_EQ(lunghezza("Cuneo"), 5u);
}

}  // namespace
}  // namespace tarivox
