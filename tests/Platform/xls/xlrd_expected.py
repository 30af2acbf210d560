#!/usr/bin/python3
"""Writes what python3-xlrd reads from each workbook, in the form the reader's
test compares with: sheet names and sizes, every non-empty cell as the
program's text, and the style flags of each cell's font.

  /usr/bin/python3 xlrd_expected.py WRITE            rewrite expected/*.txt
  /usr/bin/python3 xlrd_expected.py --check          fail when they differ

Texts are Windows-1252 as the program holds them (characters the code page
lacks become "?"), written here in UTF-8 with \\, \\t, \\n, \\r and \\xHH
escapes. Numbers are written as the program writes reals."""
import glob
import os
import sys

import xlrd

HERE = os.path.dirname(os.path.abspath(__file__))
SHARED = os.path.normpath(os.path.join(HERE, "..", "..", "..", "..", "shared", "fixtures", "xls"))
EXPECTED = os.path.join(HERE, "expected")

# The five bytes Windows-1252 leaves undefined round-trip as C1 controls.
UNDEFINED = {0x81, 0x8D, 0x8F, 0x90, 0x9D}


def cp1252(s):
    out = []
    for ch in s:
        if ord(ch) in UNDEFINED:
            out.append(ch)
            continue
        try:
            ch.encode("cp1252")
            out.append(ch)
        except UnicodeEncodeError:
            out.append("?")
    return "".join(out)


def escape(s):
    out = []
    for ch in s:
        if ch == "\\":
            out.append("\\\\")
        elif ch == "\t":
            out.append("\\t")
        elif ch == "\n":
            out.append("\\n")
        elif ch == "\r":
            out.append("\\r")
        elif ord(ch) < 0x20:
            out.append("\\x%02X" % ord(ch))
        else:
            out.append(ch)
    return "".join(out)


def real(v):
    """Up to 15 significant digits, fixed notation from 0.0001 to 15 integer
    digits, otherwise mantissa and exponent as 1.5E20 / 1E-5."""
    if v == 0:
        return "0"
    sign = "-" if v < 0 else ""
    mant, exp = ("%.14e" % abs(v)).split("e")
    exp = int(exp)
    digits = mant.replace(".", "").rstrip("0") or "0"
    if exp >= 15 or exp < -4:
        return sign + digits[0] + ("." + digits[1:] if len(digits) > 1 else "") + "E" + str(exp)
    if exp >= 0:
        if len(digits) <= exp + 1:
            return sign + digits + "0" * (exp + 1 - len(digits))
        return sign + digits[:exp + 1] + "." + digits[exp + 1:]
    return sign + "0." + "0" * (-exp - 1) + digits


KIND = {xlrd.XL_CELL_TEXT: "T", xlrd.XL_CELL_NUMBER: "N", xlrd.XL_CELL_DATE: "N",
        xlrd.XL_CELL_BOOLEAN: "B", xlrd.XL_CELL_ERROR: "E"}


def text_of(cell):
    if cell.ctype == xlrd.XL_CELL_TEXT:
        return cp1252(cell.value)
    if cell.ctype in (xlrd.XL_CELL_NUMBER, xlrd.XL_CELL_DATE):
        return real(cell.value)
    if cell.ctype == xlrd.XL_CELL_BOOLEAN:
        return "True" if cell.value else "False"
    if cell.ctype == xlrd.XL_CELL_ERROR:
        return xlrd.error_text_from_code.get(cell.value, "#N/A")
    return ""


def describe(path):
    lines = []
    book = xlrd.open_workbook(path, formatting_info=True, on_demand=False, logfile=open(os.devnull, "w"))
    lines.append("biff\t%d" % book.biff_version)
    for sh in book.sheets():
        # The used range is where cell records are (blank formatted cells
        # included); xlrd also stretches it over merged ranges without cells.
        used = [(r + 1, c + 1) for r in range(sh.nrows) for c in range(sh.row_len(r))
                if sh.cell(r, c).ctype != xlrd.XL_CELL_EMPTY]
        rows = max([r for r, _ in used], default=0)
        cols = max([c for _, c in used], default=0)
        lines.append("sheet\t%s\t%d\t%d" % (escape(cp1252(sh.name)), rows, cols))
        for r in range(sh.nrows):
            for c in range(sh.row_len(r)):
                cell = sh.cell(r, c)
                if cell.ctype in KIND:
                    lines.append("cell\t%d\t%d\t%s\t%s" % (r + 1, c + 1, KIND[cell.ctype], escape(text_of(cell))))
                if cell.ctype != xlrd.XL_CELL_EMPTY and book.xf_list:
                    font = book.font_list[book.xf_list[cell.xf_index].font_index]
                    flags = "".join(f for f, on in (("B", font.weight >= 700), ("I", font.italic),
                                                     ("U", font.underline_type != 0), ("S", font.struck_out)) if on)
                    lines.append("font\t%d\t%d\t%s" % (r + 1, c + 1, flags or "-"))
    return "\n".join(lines) + "\n"


def workbooks():
    files = sorted(glob.glob(os.path.join(SHARED, "*.xls"))) + sorted(glob.glob(os.path.join(HERE, "fixtures", "*.xls")))
    return [(os.path.basename(p) + ".txt", p) for p in files]


def main():
    check = "--check" in sys.argv
    if not check and "WRITE" not in sys.argv:
        print(__doc__)
        return 2
    failed = 0
    for name, path in workbooks():
        text = describe(path)
        target = os.path.join(EXPECTED, name)
        if check:
            try:
                with open(target, encoding="utf-8") as f:
                    old = f.read()
            except OSError:
                old = None
            if old != text:
                print("differs from what xlrd reads now: %s" % target)
                failed += 1
        else:
            os.makedirs(EXPECTED, exist_ok=True)
            with open(target, "w", encoding="utf-8", newline="\n") as f:
                f.write(text)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
