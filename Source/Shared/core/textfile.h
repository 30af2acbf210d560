// Line-by-line reading of the text sources, with the line rules that the
// price-list files were written for: LF, CR LF and a CR alone each end a
// line (CRs right before a LF belong to its line end); byte 26 (Ctrl-Z) ends
// the file; a last line without a line end is still a line. Bytes are handed
// over untranslated, except in a file that starts with a UTF-8 byte-order
// mark: the mark is skipped and each line comes in Windows-1252.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarivox {

class TextFileReader {
 public:
  TextFileReader() = default;
  // Opens at once; throws TarivoxError when the file cannot be opened or is
  // not a regular file.
  explicit TextFileReader(const std::string& path);
  ~TextFileReader();
  TextFileReader(const TextFileReader&) = delete;
  TextFileReader& operator=(const TextFileReader&) = delete;

  // Throws TarivoxError when the file cannot be opened. Closes a file
  // opened before.
  void Open(const std::string& path);
  bool IsOpen() const { return fd_ >= 0; }
  void Close();

  // True when no line is left: the end of the file or a Ctrl-Z was reached.
  // Throws TarivoxError on a read error and when no file is open.
  bool AtEnd();

  // Reads the next line into `line` and returns true; at the end returns
  // false with `line` empty. Throws TarivoxError on a read error and when
  // no file is open.
  bool ReadLine(std::string& line);

  // Reads to the end and gives how many of the lines left are not empty,
  // as ReadLine would give them, without making them.
  long ContaRighePiene();

  // Bytes consumed so far and the size of the file when it was opened, for
  // progress bars.
  uint64_t Position() const { return consumed_; }
  uint64_t Size() const { return size_; }
  const std::string& Path() const { return path_; }

 private:
  // Refills the buffer when it is used up; false at the physical end.
  bool Fill();
  bool ReadRawLine(std::string& line);
  // After a CR that ended a line: consumes the rest of its line end.
  void DopoCr();

  std::string path_;
  int fd_ = -1;
  std::vector<char> buf_;
  size_t pos_ = 0;
  size_t len_ = 0;
  uint64_t consumed_ = 0;
  uint64_t size_ = 0;
  bool eof_ = false;  // physical end or Ctrl-Z seen
  bool utf8_ = false;  // the file began with a UTF-8 byte-order mark
  long vuotePendenti_ = 0;  // empty lines of a run of CRs, still to hand out
};

}  // namespace tarivox
