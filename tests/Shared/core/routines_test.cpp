/*
 * Tests of the core string, number, date, file, message and checksum routines, each run through a
 * table of cases or a scripted sequence of calls. The helpers below make a per-process temporary
 * folder, write exact bytes into files, and record message boxes while answering with a chosen
 * button. The file tests write their inputs first and then read them back through the routine
 * under test. FileInUso forks a child that holds a lock while the parent checks. The locale test
 * changes the global LC_CTYPE and puts the old one back at the end.
 */
#include "Shared/core/routines.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "Platform/messagesink.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/dateserial.h"
#include "support/testsupport.h"

using namespace tarivox;
namespace fs = std::filesystem;

namespace {

// The folder name carries the test's name and the process id, so two runs of the binary at once
// use different folders; e.g. "campi" gives tarivox-campi-<pid>. Removing first drops anything
// left by an earlier run that had the same pid.
fs::path FreshDir(const std::string& name) {
  fs::path d = fs::temp_directory_path() / ("tarivox-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

// Binary mode keeps CR, LF, NUL and 0x1A bytes exactly as given; the stream is flushed and closed
// at the end of this scope, before the caller reads the file.
void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream f(p, std::ios::binary);
  f << bytes;
}

// Records each message box and answers with a fixed button.
struct ScriptedSink : test::SinkRegistrato {
  explicit ScriptedSink(int answer) : SinkRegistrato({}, answer) {}
};

// DividiStringa appends to the vector it is given, as the kept case below shows, so each call
// starts from an empty one here.
std::vector<std::string> Split(std::string_view s, std::string_view sep) {
  std::vector<std::string> v;
  DividiStringa(s, sep, v);
  return v;
}

using Strings = std::vector<std::string>;

}  // namespace

// The flags the sink records are the ones passed with 0x2000 added: 16 becomes 0x2010 and 65
// (0x41) becomes 0x2041. Both calls return the scripted button, whatever the flags ask for.
TEST(MostraMessaggio, AddsTheTaskModalFlagAndReturnsTheButton) {
  ScriptedSink sink(id::CANCEL);
  EXPECT_EQ(MostraMessaggio("Testo", "ERRORE", 16), id::CANCEL);
  EXPECT_EQ(MostraMessaggio("Domanda", "ATTENZIONE!!!", 65), id::CANCEL);
  ASSERT_EQ(sink.messaggi.size(), 2u);
  EXPECT_EQ(sink.messaggi[0].testo, "Testo");
  EXPECT_EQ(sink.messaggi[0].titolo, "ERRORE");
  EXPECT_EQ(sink.messaggi[0].flags, 0x2010u);
  EXPECT_EQ(sink.messaggi[1].flags, 0x2041u);
}

// SetCursorHooks returns the pair it replaces, so installing old again removes the test's hooks;
// only the two calls made between install and restore may reach trace.
TEST(Cursore, CallsTheInstalledHooksAndNothingWithoutThem) {
  CursoreAttesa();  // no hooks: nothing happens
  RipristinaCursore();
  std::string trace;
  CursorHooks old = SetCursorHooks({[&] { trace += "attesa;"; }, [&] { trace += "ripristina;"; }});
  CursoreAttesa();
  RipristinaCursore();
  SetCursorHooks(old);
  CursoreAttesa();
  EXPECT_EQ(trace, "attesa;ripristina;");
}

// Both replace routines must give the same result for every case. Matching resumes after the
// consumed text: "aa"->"b" in "aaa" replaces the match at 0 and leaves the last "a", giving "ba".
// An empty pattern leaves the text unchanged.
TEST(SostituisciTutto, ReplacesLeftToRightAndAlwaysEnds) {
  struct Case {
    const char* cerca;
    const char* nuovo;
    std::string s;
    std::string expected;
  } cases[] = {
      {"a", "aa", "aXa", "aaXaa"},
      {"", "x", "abc", "abc"},
      {"....", ".", "a........b", "a..b"},
      {"  ", " ", "a     b", "a   b"},
      {"ab", "", "abcabab", "c"},
      {"x", "y", "", ""},
      {"aa", "b", "aaa", "ba"},
      // A pattern formed across the inserted text is not replaced again.
      {"ab", "a", "aabb", "aab"},
      // A NUL byte is a byte like any other: the text after it is replaced too.
      {"a", "b", std::string("a\0a", 3), std::string("b\0b", 3)},
      {"  ", " ", std::string("\0a  b", 5), std::string("\0a b", 4)},
  };
  // Each routine edits its string in place, so each gets its own copy of the input.
  for (Case& c : cases) {
    std::string s = c.s;
    SostituisciTutto(c.cerca, c.nuovo, s);
    EXPECT_EQ(s, c.expected) << c.cerca << " -> " << c.nuovo << " in " << c.s;
    std::string s2 = c.s;
    SostituisciTutto2(c.cerca, c.nuovo, s2);
    EXPECT_EQ(s2, c.expected);
  }
}

// Passes repeat while the text keeps shrinking: five spaces become three, then two, then one, so
// "a     b  c" ends as "a b c". A replacement of equal or greater length is applied for one pass
// only, as the "a"->"aa" and "ab"->"ba" cases show.
TEST(SostituisciFinchePresente, RepeatsUntilNoneIsLeftAndAlwaysEnds) {
  struct Case {
    std::string cerca, nuovo, s, expected;
  } cases[] = {
      {"  ", " ", "a     b  c", "a b c"},
      {"..", ".", "A....B..C.", "A.B.C."},
      // A NUL before the pattern: the search and the replace agree on it,
      // so the loop ends with none left (it once looped for ever).
      {"  ", " ", std::string("x\0   y", 7), std::string("x\0 y", 5)},
      {"..", ".", std::string("\0...", 4), std::string("\0.", 2)},
      // A replacement that does not shorten the text is made once: the
      // pattern it brings back stays, and the loop ends.
      {"a", "aa", "xa", "xaa"},
      {"ab", "ba", "aab", "aba"},
      {"", "x", "abc", "abc"},
      {"  ", " ", "", ""},
  };
  for (Case& c : cases) {
    std::string s = c.s;
    SostituisciFinchePresente(c.cerca, c.nuovo, s);
    EXPECT_EQ(s, c.expected) << c.cerca << " -> " << c.nuovo << " in " << c.s;
  }
}

// Positions start at 1: "abcdef" with 2 and 3 deletes "bcd" and inserts "X" there, giving "aXef".
// A start of 0 or 1 inserts at the front, a start past the end appends, and a count that is zero,
// negative or too long deletes nothing or only up to the end.
TEST(SostituisciParte, DeleteAndInsertWithClamping) {
  struct Case {
    const char* s;
    int da, quanti;
    const char* nuovo;
    const char* expected;
  } cases[] = {
      {"abcdef", 2, 3, "X", "aXef"},
      {"abcdef", 1, 0, "X", "Xabcdef"},
      {"abcdef", 5, 10, "XY", "abcdXY"},
      {"abc", 9, 2, "X", "abcX"},
      {"abc", 0, 2, "X", "Xabc"},
      {"abc", 2, -1, "", "abc"},
      {"", 1, 1, "X", "X"},
  };
  for (const Case& c : cases) EXPECT_EQ(SostituisciParte(c.s, c.da, c.quanti, c.nuovo), c.expected) << c.s;
}

// Only spaces are removed; tabs and newlines stay.
TEST(TogliSpazi, RemovesBlanksOnly) {
  EXPECT_EQ(TogliSpazi(" a b\tc \n"), "ab\tc\n");
  EXPECT_EQ(TogliSpazi("   "), "");
}

// Adjacent separators give empty pieces, a trailing separator gives a trailing empty piece, empty
// input gives one empty piece, and an empty separator gives the whole text.
TEST(DividiStringa, PiecesBetweenSeparators) {
  EXPECT_EQ(Split("a|b|", "|"), (Strings{"a", "b", ""}));
  EXPECT_EQ(Split("", "|"), (Strings{""}));
  EXPECT_EQ(Split("abc", "|"), (Strings{"abc"}));
  EXPECT_EQ(Split("abc", ""), (Strings{"abc"}));
  EXPECT_EQ(Split("|a||b", "|"), (Strings{"", "a", "", "b"}));
  EXPECT_EQ(Split("a::b", "::"), (Strings{"a", "b"}));
  Strings kept{"x"};
  DividiStringa("a|b", "|", kept);
  EXPECT_EQ(kept, (Strings{"x", "a", "b"}));
}

// The two joins differ only on an empty list: UnisciListaAncheVuota gives "", UnisciLista throws
// TarivoxError.
TEST(UnisciLista, JoinsAndRefusesAnEmptyList) {
  EXPECT_EQ(UnisciListaAncheVuota({}, "|"), "");
  EXPECT_EQ(UnisciListaAncheVuota({"a"}, "|"), "a");
  EXPECT_EQ(UnisciListaAncheVuota({"a", "", "b"}, "|"), "a||b");
  EXPECT_EQ(UnisciLista({"a", "b"}, ", "), "a, b");
  EXPECT_EQ(UnisciLista({"a"}, "|"), "a");
  EXPECT_THROW(UnisciLista({}, "|"), TarivoxError);
}

// Fields are counted from 0 and a field counts only if a separator closes it: in "a;b;c" field 2
// is "" because "c" has none after it, while "a;b;c;" gives "c". A negative index, an empty
// separator or a field past the last gives "".
TEST(EstraiCampo, AFieldEndsAtASeparator) {
  struct Case {
    const char* s;
    int n;
    const char* sep;
    const char* expected;
  } cases[] = {
      {"a;b;c", 0, ";", "a"},   {"a;b;c", 1, ";", "b"},     {"a;b;c", 2, ";", ""},  {"a;b;c;", 2, ";", "c"},
      {";x;", 0, ";", ""},      {";x;", 1, ";", "x"},       {"a;b;c", -1, ";", ""}, {"a;b;c;", 3, ";", ""},
      {"a;b;c;", 9, ";", ""},   {"a;b", 0, "", ""},         {"", 0, ";", ""},       {" a ;b;", 0, ";", " a "},
      {"a;;b;", 1, ";", ""},    {"a::b::c", 1, "::", "b"},  {"abc", 0, ";", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(EstraiCampo(c.s, c.n, c.sep), c.expected) << c.s << " " << c.n;
}

// The right alignment keeps the rightmost characters when too long ("12345" to 3 gives "345") and
// pads on the left when short; the left one keeps the leftmost and pads on the right. A width of 0
// or less gives "".
TEST(Allinea, CutOrPadToTheWidth) {
  EXPECT_EQ(AllineaDestra("12345", 3, '0'), "345");
  EXPECT_EQ(AllineaDestra("7", 3, '0'), "007");
  EXPECT_EQ(AllineaDestra("abc", 3, '0'), "abc");
  EXPECT_EQ(AllineaDestra("abc", 0, '0'), "");
  EXPECT_EQ(AllineaDestra("abc", -2, '0'), "");
  EXPECT_EQ(AllineaDestra2("7", 2, ' '), " 7");
  EXPECT_EQ(AllineaSinistra("ab", 4, '.'), "ab..");
  EXPECT_EQ(AllineaSinistra("abcdef", 2, ' '), "ab");
  EXPECT_EQ(AllineaSinistra("abc", 0, ' '), "");
  EXPECT_EQ(AllineaSinistra2("a", 3, '-'), "a--");
}

// Only a dot is a decimal point and spaces only around the number; a comma, inner spaces, trailing
// letters, a lone sign or dot, an unfinished exponent or a value out of range all give 0.
TEST(StrToFloatZero, NumberOrZero) {
  struct Case {
    const char* s;
    long double expected;
  } cases[] = {
      {"2,50", 0},  {" 2.5 ", 2.5L}, {"-3", -3},    {".", 0},     {"-", 0},   {"", 0},
      {"1E3", 1000}, {"1 000", 0},   {"12a", 0},    {"+.5", 0.5L}, {"1e", 0},
      {"1E400", 0},  {"-1e999", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(StrToFloatZero(c.s), c.expected) << c.s;
  EXPECT_EQ(StrToFloatZero("0.1"), 0.1L);  // extended precision, not the double 0.1
}

// Leading spaces are allowed but not a tab, and nothing may follow the digits; the full int32
// range is accepted, so "2147483648" gives 0 while "-2147483648" gives INT32_MIN.
TEST(StrToIntZero, WholeNumberOrZero) {
  struct Case {
    const char* s;
    int32_t expected;
  } cases[] = {
      {"12", 12},      {"  -7", -7},           {"+5", 5},  {"12a", 0},   {"12 ", 0}, {"", 0},
      {"1.0", 0},      {"2147483647", 2147483647}, {"2147483648", 0}, {"-2147483648", INT32_MIN},
      {"+-1", 0},      {"\t1", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(StrToIntZero(c.s), c.expected) << c.s;
}

// Serials count days from 30/12/1899 as 0, so that date and a refused text both give 0; 31/12/1899
// is 1 and 29/02/2000 is 36585. Impossible days, other separators, extra characters and a
// five-digit year all give 0.
TEST(StrToDateZero, DayMonthYearOrZero) {
  double d = 0;
  ASSERT_TRUE(DateToSerial(2013, 5, 12, d));
  EXPECT_EQ(StrToDateZero("12/05/2013"), d);
  EXPECT_EQ(StrToDateZero(" 12/5/2013 "), d);
  EXPECT_EQ(StrToDateZero("30/12/1899"), 0);
  EXPECT_EQ(StrToDateZero("31/12/1899"), 1);
  EXPECT_EQ(StrToDateZero("01/01/1900"), 2);
  EXPECT_EQ(StrToDateZero("29/02/2000"), 36585);
  EXPECT_EQ(StrToDateZero("29/02/2001"), 0);
  EXPECT_EQ(StrToDateZero("31/04/2010"), 0);
  EXPECT_EQ(StrToDateZero("2013-05-12"), 0);
  EXPECT_EQ(StrToDateZero("12.05.2013"), 0);
  EXPECT_EQ(StrToDateZero("12/05/2013x"), 0);
  EXPECT_EQ(StrToDateZero("12/05/20131"), 0);
  EXPECT_EQ(StrToDateZero("12/13/2013"), 0);
  EXPECT_EQ(StrToDateZero("0/1/2013"), 0);
  EXPECT_EQ(StrToDateZero(""), 0);
  EXPECT_EQ(StrToDateZero("12"), 0);
  // Two numbers: a day of the current year.
  ASSERT_TRUE(DateToSerial(CurrentYear(), 3, 1, d));
  EXPECT_EQ(StrToDateZero("1/3"), d);
  // Two-digit years fall in the century window that ends 50 years after now.
  const int window = CurrentYear() - 50;
  const int y2 = window % 100;  // this two-digit year is the window's first
  ASSERT_TRUE(DateToSerial(window, 1, 1, d));
  char text[16];
  std::snprintf(text, sizeof text, "1/1/%02d", y2);
  EXPECT_EQ(StrToDateZero(text), d);
  ASSERT_TRUE(DateToSerial(window + 99, 1, 1, d));
  std::snprintf(text, sizeof text, "1/1/%02d", (y2 + 99) % 100);
  EXPECT_EQ(StrToDateZero(text), d);
  // Three digits are a year as written.
  ASSERT_TRUE(DateToSerial(5, 1, 1, d));
  EXPECT_EQ(StrToDateZero("1/1/005"), d);
}

// IsNumero takes a comma or a dot but only one of them, and refuses out-of-range values. IsCifra,
// IsLettera and SenzaMinuscole look only at ASCII; the string form of IsLettera needs exactly one
// character.
TEST(Tests, NumbersDigitsLettersAndCase) {
  EXPECT_TRUE(IsNumero("2,50"));
  EXPECT_TRUE(IsNumero("2.50"));
  EXPECT_TRUE(IsNumero("1,5"));
  EXPECT_FALSE(IsNumero(""));
  EXPECT_FALSE(IsNumero("1 000"));
  EXPECT_FALSE(IsNumero("1,000,5"));
  EXPECT_FALSE(IsNumero("1E400"));
  EXPECT_TRUE(IsCifra('0'));
  EXPECT_TRUE(IsCifra('9'));
  EXPECT_FALSE(IsCifra('a'));
  EXPECT_FALSE(IsCifra('\xB2'));  // superscript two
  EXPECT_TRUE(IsLettera("a"));
  EXPECT_TRUE(IsLettera("Z"));
  EXPECT_TRUE(IsLettera('q'));
  EXPECT_FALSE(IsLettera("1"));
  EXPECT_FALSE(IsLettera(""));
  EXPECT_FALSE(IsLettera("ab"));
  EXPECT_FALSE(IsLettera("\xE8"));
  EXPECT_FALSE(IsLettera('['));
  EXPECT_TRUE(SenzaMinuscole("ABC 12"));
  EXPECT_TRUE(SenzaMinuscole(""));
  EXPECT_TRUE(SenzaMinuscole("CITT\xE0"));  // accented lower case does not count
  EXPECT_FALSE(SenzaMinuscole("ABc"));
  EXPECT_EQ(MinoreFloat(1.5, -2), -2);
  EXPECT_EQ(MaggioreIntero(3, 7), 7);
}

TEST(ConvertiOem, DosAndWindowsCodePages) {
  // "è" and "à" are 8A and 85 in the DOS code page.
  EXPECT_EQ(ConvertiDaOem("Citt\x85 \x8A"), "Citt\xE0 \xE8");
  EXPECT_EQ(ConvertiInOem("Citt\xE0 \xE8"), "Citt\x85 \x8A");
  // ASCII and every Latin-1 character exist in both: they round-trip.
  std::string shared;
  for (int i = 0; i < 256; ++i) {
    if (i < 0x80 || i >= 0xA0) shared += static_cast<char>(i);
  }
  EXPECT_EQ(ConvertiDaOem(ConvertiInOem(shared)), shared);
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  // Every byte maps to exactly one byte in both directions, even without a counterpart in the
  // other code page, so the length stays 256.
  EXPECT_EQ(ConvertiDaOem(all).size(), 256u);
  EXPECT_EQ(ConvertiInOem(all).size(), 256u);
}

// Matches do not overlap: "aa" occurs twice in "aaaa" and once in "aaa"; an empty pattern counts
// 0.
TEST(Conta, CharactersAndOccurrences) {
  EXPECT_EQ(ContaCarattere(';', "a;;b"), 2);
  EXPECT_EQ(ContaCarattere(';', ""), 0);
  EXPECT_EQ(ContaOccorrenze(";", "a;;b"), 2);
  EXPECT_EQ(ContaOccorrenze("ab", "abab"), 2);
  EXPECT_EQ(ContaOccorrenze("abc", "ab"), 0);
  EXPECT_EQ(ContaOccorrenze("aa", "aaaa"), 2);
  EXPECT_EQ(ContaOccorrenze("aa", "aaa"), 1);
  EXPECT_EQ(ContaOccorrenze("a", "aaaa"), 4);
  EXPECT_EQ(ContaOccorrenze("", "aaaa"), 0);
}

// The file holds the lines "x\t\ty", "", "a\t", "\t" and an unterminated "last"; a tab at either
// end yields an empty field there. The outputs start as "stale", so each read must replace them,
// not append.
TEST(LeggiRigaCampi, SplitsEveryLineAndGivesOneEmptyFieldPastTheEnd) {
  fs::path d = FreshDir("campi");
  WriteBytes(d / "t.txt", "x\t\ty\r\n\r\na\t\n\t\r\nlast");
  // Fields as texts, and as views into the line, read side by side.
  TextFileReader f((d / "t.txt").string());
  TextFileReader g((d / "t.txt").string());
  Strings campi{"stale"};
  std::string riga = "stale";
  std::vector<std::string_view> viste{"stale"};
  auto Leggi = [&] {
    LeggiRigaCampi(f, '\t', campi);
    LeggiRigaCampi(g, '\t', riga, viste);
    EXPECT_EQ(Strings(viste.begin(), viste.end()), campi);
    return campi;
  };
  EXPECT_EQ(Leggi(), (Strings{"x", "", "y"}));
  EXPECT_EQ(Leggi(), (Strings{""}));
  EXPECT_EQ(Leggi(), (Strings{"a", ""}));
  EXPECT_EQ(Leggi(), (Strings{"", ""}));
  EXPECT_FALSE(f.AtEnd());
  EXPECT_EQ(Leggi(), (Strings{"last"}));
  EXPECT_TRUE(f.AtEnd());
  EXPECT_TRUE(g.AtEnd());
  EXPECT_EQ(Leggi(), (Strings{""}));
}

// A line counts only if it is not empty once its CRs are dropped. A 0x1A byte ends the text even
// inside a line ("b\x1a" "c" still counts "b"), a leading UTF-8 BOM is not content, and a missing
// file or a folder counts 0.
TEST(ContaRighe, NonEmptyLinesOrZero) {
  fs::path d = FreshDir("righe");
  struct Case {
    const char* name;
    std::string bytes;
    int expected;
  } cases[] = {
      {"crlf.txt", "a\r\n\r\nb", 2},
      {"blanks.txt", "  \n\n\r\n", 1},
      {"lone-cr.txt", "\r\n\r\r\n", 0},  // every CR is dropped: both lines are empty
      {"ctrlz.txt", "a\nb\n\x1a" "c\nd\n", 2},
      {"empty.txt", "", 0},
      {"lf.txt", "a\nb\nc\n", 3},
      {"ctrlz-in-line.txt", "a\nb\x1a" "c\nd\n", 2},
      {"bom.txt", "\xEF\xBB\xBF" "a\n\n\xC3\xA8", 2},
      {"bom-only.txt", "\xEF\xBB\xBF", 0},
      // Lines of sixteen bytes and more, their ends and the end of the file
      // anywhere in a run of sixteen.
      {"wide.txt", "0123456789abcdefghij\r\n0123456789abcdef\n" + std::string(40, '\r') + "\n0123456789abcdefghijklmnopq\n", 3},
      {"wide-ctrlz.txt", "0123456789abcdefghijklm\nabc\x1a" "0123456789abcdefghij\n", 2},
      // Lines longer than the reading buffer, one of them only CRs.
      {"long.txt", std::string(300000, 'x') + "\n" + std::string(300000, '\r') + "\n" + std::string(300000, '\r') + "y",
       2},
  };
  for (const Case& c : cases) {
    WriteBytes(d / c.name, c.bytes);
    EXPECT_EQ(ContaRighe((d / c.name).string()), c.expected) << c.name;
    // The count is that of the lines ReadLine gives.
    TextFileReader f((d / c.name).string());
    std::string line;
    int n = 0;
    while (f.ReadLine(line)) n += !line.empty();
    EXPECT_EQ(n, c.expected) << c.name;
  }
  EXPECT_EQ(ContaRighe((d / "missing.txt").string()), 0);
  EXPECT_EQ(ContaRighe(d.string()), 0);  // a folder cannot be read as text
}

// A missing path and a folder count as in use, as does a file this process still holds open; once
// the stream closes the file is free again.
TEST(FileInUso, OpenLockedMissingOrAccessLockFile) {
  fs::path d = FreshDir("inuso");
  const std::string file = (d / "listino.txt").string();
  WriteBytes(file, "x");
  EXPECT_FALSE(FileInUso(file));
  EXPECT_TRUE(FileInUso((d / "missing.txt").string()));
  EXPECT_TRUE(FileInUso(d.string()));
  {
    std::ifstream held(file);  // held open by this program
    EXPECT_TRUE(FileInUso(file));
  }
  EXPECT_FALSE(FileInUso(file));

  // A lock taken by another process.
  int ready[2], done[2];
  // Two pipes order the steps: the child signals on ready once it holds the lock, then waits on
  // done; the parent checks while the lock is held, releases the child and waits for it, so the
  // lock is gone before the last check.
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  pid_t child = fork();
  if (child == 0) {
    int fd = ::open(file.c_str(), O_RDWR);
    // Start and length left at zero lock the whole file; F_SETLK does not wait.
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    ::fcntl(fd, F_SETLK, &fl);
    char c = 1;
    (void)!::write(ready[1], &c, 1);
    (void)!::read(done[0], &c, 1);
    // _exit ends the child without running atexit handlers or flushing the stdio buffers it copied
    // from the parent.
    _exit(0);
  }
  char c;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  EXPECT_TRUE(FileInUso(file));
  (void)!::write(done[1], &c, 1);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_FALSE(FileInUso(file));
  for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);

  // An Access database with its lock file beside it, whatever the case.
  const std::string mdb = (d / "Prezzi.MDB").string();
  WriteBytes(mdb, "x");
  EXPECT_FALSE(FileInUso(mdb));
  WriteBytes(d / "prezzi.ldb", "");
  EXPECT_TRUE(FileInUso(mdb));
  const std::string accdb = (d / "prezzi.accdb").string();
  WriteBytes(accdb, "x");
  EXPECT_FALSE(FileInUso(accdb));
  WriteBytes(d / "prezzi.laccdb", "");
  EXPECT_TRUE(FileInUso(accdb));
}

// CartellaConBarra trims spaces, tabs, CR and LF and leaves exactly one trailing slash, with empty
// or blank input giving "/"; EstraiCartella drops the last component and its slash, except that
// the root stays "/".
TEST(Cartelle, TrailingSeparatorAndFolderOfAPath) {
  struct Case {
    const char* s;
    const char* expected;
  } conBarra[] = {
      {"  /dati//  ", "/dati/"}, {"/dati", "/dati/"}, {"", "/"}, {"   ", "/"}, {"\t/a b/\r\n", "/a b/"},
      {"/", "/"},                {"rel", "rel/"},
  };
  for (const Case& c : conBarra) EXPECT_EQ(CartellaConBarra(c.s), c.expected) << c.s;
  Case cartella[] = {
      {"/dati/listino.txt", "/dati"}, {"listino.txt", ""}, {"/a/b/", "/a/b"}, {"/listino.txt", "/"},
      {"a/b", "a"},                   {"", ""},
  };
  for (const Case& c : cartella) EXPECT_EQ(EstraiCartella(c.s), c.expected) << c.s;
}

// A missing folder is created only when its parent exists; no question is asked when the file is
// absent, and when it is present the result is true only for OK.
TEST(ConfermaSovrascrittura, CreatesAMissingFolderAndAsksBeforeOverwriting) {
  fs::path d = FreshDir("sovrascrivi");
  {
    ScriptedSink sink(id::CANCEL);
    const std::string nuova = (d / "nuova").string() + "/";
    EXPECT_TRUE(ConfermaSovrascrittura(nuova, "doc.XQXE"));
    EXPECT_TRUE(fs::is_directory(nuova));
    EXPECT_TRUE(sink.messaggi.empty());
    EXPECT_TRUE(ConfermaSovrascrittura(nuova, "doc.XQXE"));  // no file yet: no question
    EXPECT_TRUE(sink.messaggi.empty());
    // Only one level is created; the writer reports the failure later.
    EXPECT_TRUE(ConfermaSovrascrittura((d / "x" / "y").string() + "/", "doc.XQXE"));
    EXPECT_FALSE(fs::exists(d / "x"));
  }
  const std::string cartella = d.string() + "/";
  WriteBytes(d / "doc.XQXE", "old");
  for (int answer : {id::OK, id::CANCEL}) {
    ScriptedSink sink(answer);
    EXPECT_EQ(ConfermaSovrascrittura(cartella, "doc.XQXE"), answer == id::OK);
    ASSERT_EQ(sink.messaggi.size(), 1u);
    EXPECT_EQ(sink.messaggi[0].testo, "Il File \"" + cartella + "doc.XQXE\" gia esiste \r\ncancello e riscrivo?");
    EXPECT_EQ(sink.messaggi[0].titolo, "ATTENZIONE!!!");
    EXPECT_EQ(sink.messaggi[0].flags, 0x2041u);
  }
  EXPECT_TRUE(fs::exists(d / "doc.XQXE"));  // never deleted here
}

// The executable is given as an absolute path that exists; the name is its file name in upper
// case, split from a folder without a trailing slash.
TEST(Programma, ExecutableNameAndFolder) {
  const std::string exe = NomeEseguibile();
  ASSERT_FALSE(exe.empty());
  EXPECT_EQ(exe.front(), '/');
  EXPECT_TRUE(fs::exists(exe));
  std::string cartella, nome;
  CartellaENomeProgramma(cartella, nome);
  EXPECT_EQ(cartella + "/" + fs::path(exe).filename().string(), exe);
  std::string upper = fs::path(exe).filename().string();
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(nome, upper);
  EXPECT_NE(nome.find("CORE_TESTS"), std::string::npos);
}

// A negative length gives 0, as empty input does. In CrcStringa the first flag lowercases and the
// second drops blanks (spaces and tabs), so text made only of blanks gives 0.
TEST(Crc, StandardCrc32AndNormalisedTexts) {
  EXPECT_EQ(Crc32("123456789", 9), 0xCBF43926u);  // the CRC-32 check value
  EXPECT_EQ(Crc32("", 0), 0u);
  EXPECT_EQ(Crc32("abc", -1), 0u);
  EXPECT_EQ(Crc32("a", 1), 0xE8B7BE43u);
  EXPECT_EQ(CrcStringa("A b", true, true), Crc32("ab", 2));
  EXPECT_EQ(CrcStringa("A\tb ", false, true), Crc32("Ab", 2));
  EXPECT_EQ(CrcStringa("A b", true, false), Crc32("a b", 3));
  EXPECT_EQ(CrcStringa("A b", false, false), Crc32("A b", 3));
  EXPECT_EQ(CrcStringa("   ", true, true), 0u);
  // Windows-1252 lower case, accented capitals and the 80-9F capitals too;
  // the multiplication sign and the sharp s stay.
  const std::string upper = "\xC0\xC8\xC9\xD2\xD9\xDE\x8A\x8C\x8E\x9F\xD7\xDF";
  const std::string lower = "\xE0\xE8\xE9\xF2\xF9\xFE\x9A\x9C\x9E\xFF\xD7\xDF";
  EXPECT_EQ(CrcStringa(upper, true, false), Crc32(lower.data(), static_cast<long>(lower.size())));
  // Normalising lowercases, accented letters too, and drops blanks, but keeps accents: "citta" and
  // "citt\xE0" differ.
  EXPECT_EQ(CrcTestoNormalizzato("Citt\xC0  di\tTORINO"), CrcTestoNormalizzato("citt\xE0" "ditorino"));
  EXPECT_NE(CrcTestoNormalizzato("citta"), CrcTestoNormalizzato("citt\xE0"));
}

TEST(Crc, DoesNotDependOnTheLocale) {
  // The locale name is copied, since the pointer setlocale returns may be overwritten by a later
  // call. If the Turkish locale is missing, setlocale fails and the check runs under the old
  // locale.
  const char* old = std::setlocale(LC_CTYPE, nullptr);
  std::string saved = old ? old : "C";
  const uint32_t before = CrcTestoNormalizzato("\xC8 PIET\xC0");
  std::setlocale(LC_CTYPE, "tr_TR.ISO-8859-9");
  EXPECT_EQ(CrcTestoNormalizzato("\xC8 PIET\xC0"), before);
  std::setlocale(LC_CTYPE, saved.c_str());
}
