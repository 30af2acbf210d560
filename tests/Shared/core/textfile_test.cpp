#include "Shared/core/textfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Platform/tarivoxerror.h"

using namespace tarivox;
namespace fs = std::filesystem;

namespace {

std::string WriteTemp(const std::string& name, const std::string& bytes) {
  fs::path d = fs::temp_directory_path() / ("tarivox-textfile-" + std::to_string(::getpid()));
  fs::create_directories(d);
  fs::path p = d / name;
  std::ofstream(p, std::ios::binary) << bytes;
  return p.string();
}

std::vector<std::string> ReadAll(const std::string& path) {
  TextFileReader r(path);
  std::vector<std::string> lines;
  std::string line;
  while (r.ReadLine(line)) lines.push_back(line);
  EXPECT_TRUE(r.AtEnd());
  EXPECT_FALSE(r.ReadLine(line));
  EXPECT_EQ(line, "");
  return lines;
}

using Lines = std::vector<std::string>;

}  // namespace

TEST(TextFileReader, LineRules) {
  struct Case {
    const char* name;
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"crlf", "a\r\nb\r\n", {"a", "b"}},
      {"lf", "a\nb", {"a", "b"}},
      {"no-final-end", "a\r\n\r\nb", {"a", "", "b"}},
      {"empty", "", {}},
      {"only-newline", "\n", {""}},
      // A CR alone ends a line, as in files saved with CR line ends; CRs
      // right before a LF are part of its line end.
      {"lone-cr", "a\rb\r\nc\r\r\n", {"a", "b", "c"}},
      {"cr-only", "a\rb\r\rc\r", {"a", "b", "", "c"}},
      {"cr-only-no-final-end", "a\rb", {"a", "b"}},
      {"cr-at-end", "a\r", {"a"}},
      {"crs-then-text", "a\r\r\rb\n", {"a", "", "", "b"}},
      {"cr-then-ctrl-z", "a\r\x1a" "b\n", {"a"}},
      {"ctrl-z-ends-the-file", "a\nb\x1a" "c\nd\n", {"a", "b"}},
      {"ctrl-z-at-line-start", "a\n\x1a\nb\n", {"a"}},
      {"ctrl-z-first", "\x1a" "a\n", {}},
      {"bytes-untranslated", std::string("\xE8\t\x85\0x\n", 6), {std::string("\xE8\t\x85\0x", 5)}},
      // Line ends and a Ctrl-Z past sixteen bytes of text, and bytes that
      // differ from a line end only in their high bit.
      {"wide", "0123456789abcdefghij\r\n0123456789abcdef\n0123456789abcdeXYZ\r", {"0123456789abcdefghij", "0123456789abcdef", "0123456789abcdeXYZ"}},
      {"wide-ctrl-z", "0123456789abcdefghijk\x1a" "0123456789abcdefghij\n", {"0123456789abcdefghijk"}},
      {"wide-high-bytes", "\x8a\x8d\x9a\xe8\x85\x8a\x8d\x9a\xe8\x85\x8a\x8d\x9a\xe8\x85\x8a\x8d\n" "b",
       {"\x8a\x8d\x9a\xe8\x85\x8a\x8d\x9a\xe8\x85\x8a\x8d\x9a\xe8\x85\x8a\x8d", "b"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadAll(WriteTemp(c.name, c.bytes)), c.lines) << c.name;
}

TEST(TextFileReader, LinesAcrossBufferBoundariesAndProgress) {
  // Lines that straddle the 64 KiB buffer, with CR LF pairs split between reads.
  std::string bytes;
  Lines expected;
  for (int i = 0; i < 20000; ++i) {
    std::string line(static_cast<size_t>(i % 97), static_cast<char>('a' + i % 26));
    line += std::to_string(i);
    expected.push_back(line);
    bytes += line + "\r\n";
  }
  // The same lines again with CR line ends, a run of CRs split between reads too.
  for (int i = 0; i < 20000; ++i) {
    std::string line(static_cast<size_t>(i % 89), static_cast<char>('a' + i % 26));
    line += std::to_string(i);
    expected.push_back(line);
    bytes += line + (i % 7 ? "\r" : "\r\r\n");
  }
  bytes += std::string(200000, 'z');  // a last line longer than the buffer, without line end
  expected.push_back(std::string(200000, 'z'));
  const std::string path = WriteTemp("big", bytes);

  TextFileReader r(path);
  EXPECT_EQ(r.Size(), bytes.size());
  EXPECT_EQ(r.Position(), 0u);
  std::string line;
  size_t n = 0;
  uint64_t last = 0;
  while (r.ReadLine(line)) {
    ASSERT_LT(n, expected.size());
    ASSERT_EQ(line, expected[n]) << n;
    EXPECT_GT(r.Position(), last);
    last = r.Position();
    ++n;
  }
  EXPECT_EQ(n, expected.size());
  EXPECT_EQ(r.Position(), bytes.size());
  r.Close();
  EXPECT_FALSE(r.IsOpen());
  EXPECT_THROW(r.AtEnd(), TarivoxError);
}

TEST(TextFileReader, OpenErrorsNameTheFile) {
  const std::string missing = (fs::temp_directory_path() / "tarivox-no-such-file.txt").string();
  try {
    TextFileReader r(missing);
    FAIL();
  } catch (const TarivoxError& e) {
    EXPECT_EQ(e.Messaggio().rfind("Impossibile aprire il file \"" + missing + "\"", 0), 0u) << e.Messaggio();
    EXPECT_EQ(e.Dove().file, missing);
  }
  EXPECT_THROW(TextFileReader(fs::temp_directory_path().string()), TarivoxError);

  // Reopening a reader starts the new file from its beginning.
  TextFileReader r(WriteTemp("first", "1\n2\n"));
  std::string line;
  ASSERT_TRUE(r.ReadLine(line));
  r.Open(WriteTemp("second", "x\n"));
  ASSERT_TRUE(r.ReadLine(line));
  EXPECT_EQ(line, "x");
  EXPECT_FALSE(r.ReadLine(line));
}

TEST(TextFileReader, ReadingWithoutAnOpenFileIsAnError) {
  TextFileReader never;
  std::string line;
  EXPECT_THROW(never.AtEnd(), TarivoxError);
  EXPECT_THROW(never.ReadLine(line), TarivoxError);
  const std::string path = WriteTemp("closed", "a\n");
  TextFileReader closed(path);
  closed.Close();
  try {
    closed.ReadLine(line);
    FAIL();
  } catch (const TarivoxError& e) {
    EXPECT_EQ(e.Messaggio(), "Errore di lettura del file \"" + path + "\": il file non \xE8 aperto.");
  }
}

// Editors save UTF-8 texts with a byte-order mark: the mark is not part of the
// first field, and the text comes in the Windows code page like any other
// source. Without a whole mark the bytes stay untranslated.
TEST(TextFileReader, Utf8ByteOrderMarkIsSkippedAndTheTextConverted) {
  struct Case {
    const char* name;
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"bom", "\xEF\xBB\xBF" "Cami\xC3\xB3n;1\r\n\xC3\xA8 \xE2\x82\xAC\r\n", {"Cami\xF3n;1", "\xE8 \x80"}},
      {"bom-only", "\xEF\xBB\xBF", {}},
      {"bom-then-ctrl-z", "\xEF\xBB\xBF" "a\n\x1a", {"a"}},
      {"utf8-without-bom", "Cami\xC3\xB3n\n", {"Cami\xC3\xB3n"}},
      {"half-a-bom", "\xEF\xBB", {"\xEF\xBB"}},
      {"not-a-bom", "\xEF" "A\n", {"\xEF" "A"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadAll(WriteTemp(c.name, c.bytes)), c.lines) << c.name;
}

// A folder, a FIFO or a device is refused before it is opened, with what it
// is; opening a FIFO would wait for a writer for ever.
TEST(TextFileReader, ANonRegularFileIsRefusedWithoutBlocking) {
  const fs::path d = fs::temp_directory_path() / ("tarivox-textfile-special-" + std::to_string(::getpid()));
  fs::create_directories(d);
  const std::string fifo = (d / "listino.txt").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    const char* what;
  } cases[] = {
      {fifo, "\xE8 una pipe"},
      {d.string(), "\xE8 una cartella"},
      {"/dev/null", "\xE8 un dispositivo"},
  };
  for (const Case& c : cases) {
    try {
      TextFileReader r(c.path);
      ADD_FAILURE() << c.path;
    } catch (const TarivoxError& e) {
      EXPECT_EQ(e.Messaggio(), "Il file \"" + c.path + "\" non pu\xF2 essere letto: " + c.what + ".");
    }
  }
  fs::remove_all(d);
}
