#include "Shared/core/htmltext.h"

#include <gtest/gtest.h>

#include <string>

namespace tarivox {
namespace {

TEST(RisolviEntitaHTML, NomiERiferimentiNumerici) {
  struct Caso {
    const char* testo;
    const char* atteso;
  } casi[] = {
      {"Rossi &amp; C. &quot;tipo A&quot; &lt;5&gt; l&apos;uno", "Rossi & C. \"tipo A\" <5> l'uno"},
      {"caff&#233; caff&#xE9; caff&#XE9; caff&eacute; CAFF&Eacute;", "caff\xE9 caff\xE9 caff\xE9 caff\xE9 CAFF\xC9"},
      {"90&deg; &frac12; &sup2; &Oslash; 10&euro; &ndash; &rsquo;", "90\xB0 \xBD \xB2 \xD8 10\x80 \x96 \x92"},
      // 128 to 159 are the code page's own characters.
      {"&#150; &#128;", "\x96 \x80"},
      // Beyond the code page: a question mark.
      {"&alpha; &#8734; &#x1F600;", "? ? ?"},
      {"&nbsp;", "\xA0"},
  };
  for (const Caso& c : casi) EXPECT_EQ(RisolviEntitaHTML(c.testo), c.atteso) << c.testo;
}

TEST(RisolviEntitaHTML, CioCheNonERiferimentoResta) {
  for (const char* t : {"A & B", "&amp", "&nome;", "&#;", "&#x;", "&#12a;", "&#0;", "&#1114112;", "&;", "&&amp",
                        "&thetasymbol;", "R&S", "\xE8 &"})
    EXPECT_EQ(RisolviEntitaHTML(t), t) << t;
  EXPECT_EQ(RisolviEntitaHTML("&&amp;"), "&&");
  // Many ampersands without a reference are read in one pass.
  const std::string lunga(1 << 20, '&');
  EXPECT_EQ(RisolviEntitaHTML(lunga), lunga);
}

}  // namespace
}  // namespace tarivox
