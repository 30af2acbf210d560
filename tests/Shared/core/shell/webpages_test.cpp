/*
 * Checks the form encoding used in URLs and the URLs built for updates, conversion requests and
 * the database page. It includes a host overridden through a user setting.
 */
#include <gtest/gtest.h>

#include "Shared/core/shell/startup.h"
#include "Shared/core/shell/webpages.h"
#include "qtapp.h"

namespace tarivox {
namespace {

TEST(PagineWeb, FormEncodingKeepsOnlyTheSafeCharacters) {
  // A space becomes "+", and a backslash or colon becomes a lowercase %xx escape. The characters
  // kept in the third case pass through unchanged, while ~, / and bytes above 127 are escaped.
  EXPECT_EQ(CodificaModulo("C:\\Program Files\\X\\"), "C%3a%5cProgram+Files%5cX%5c");
  EXPECT_EQ(CodificaModulo("5.00 (en)"), "5.00+(en)");
  EXPECT_EQ(CodificaModulo("a@b!$'()*-._~/\xE8"), "a@b!$'()*-._%7e%2f%e8");
}

TEST(PagineWeb, UpdatePageCarriesTheVersionOfTheEdition) {
  test::CartellaProgramma p(false);
  // KV_VERSIONE prints 5.0 as 5. The ITA code gets no update page and returns the empty string.
  EXPECT_EQ(UrlAggiornamenti("IT", 6.26, "6.26", "/opt/tarivox/"),
            SitoItaliano() +
                "/aggiorna_programmi/GoAggiornamenti.asp?KV_PROGRAM_NAME=Tarivox&KV_VERSIONE=6.26&KV_VERSIONESTR=6.26"
                "&KV_DIRPROGRAMMA=%2fopt%2ftarivox%2f");
  EXPECT_EQ(UrlAggiornamenti("EN", 5.0, "5.00 (en)", "/x/"),
            SitoInternazionale() +
                "/EN/updatetarivox?KV_PROGRAM_NAME=Tarivox&KV_VERSIONE=5&KV_VERSIONESTR=5.00+(en)&KV_DIRPROGRAMMA=%2fx%2f");
  EXPECT_EQ(UrlAggiornamenti("ITA", 6.26, "6.26", "/x/"), "");
}

TEST(PagineWeb, HostsAreSettings) {
  test::CartellaProgramma p(false);
  EXPECT_EQ(UrlRichiestaConversione("IT"), "https://www.kavro.it/RichiestaConversioneDati");
  EXPECT_EQ(UrlRichiestaConversione("ES"), "https://www.kavro.com/es/ConversionDatos");
  // After this setting is written, the FR, PTB and database URLs use the new host without doubling
  // its trailing slash. The IT and ES URLs are checked before the write, and EN has no request
  // page.
  ScriviRegistro(Radice::User, "\\SOFTWARE\\Kavro\\Tarivox\\Web", "SitoInternazionale", "http://prova.test/");
  EXPECT_EQ(UrlRichiestaConversione("FR"), "http://prova.test/fr/ConversionDatos");
  EXPECT_EQ(UrlRichiestaConversione("PTB"), "http://prova.test/ptb/PedidoConversaoDados");
  EXPECT_EQ(UrlBancheDati(), "http://prova.test/ptb/Orvalix-web");
  EXPECT_EQ(UrlRichiestaConversione("EN"), "");
}

}  // namespace
}  // namespace tarivox
