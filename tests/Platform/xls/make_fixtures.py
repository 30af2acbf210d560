#!/usr/bin/python3
"""Writes the small workbooks the reader's tests use (run with Debian's
/usr/bin/python3, which has xlwt). The outputs are committed beside this
script; run it again only when a fixture must change, and review the diff."""
import datetime
import os
import xlwt

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "fixtures")


def style(bold=False, italic=False, underline=False, strike=False, num_format=None):
    st = xlwt.XFStyle()
    f = xlwt.Font()
    f.name = "Arial"
    f.bold = bold
    f.italic = italic
    f.underline = xlwt.Font.UNDERLINE_SINGLE if underline else xlwt.Font.UNDERLINE_NONE
    f.struck_out = strike
    st.font = f
    if num_format:
        st.num_format_str = num_format
    return st


def small():
    wb = xlwt.Workbook(encoding="utf-8")
    s = wb.add_sheet("Prezzi")
    s.write(0, 0, "Codice", style(bold=True))
    s.write(0, 1, "Descrizione", style(bold=True))
    s.write(0, 2, "Prezzo", style(bold=True))
    # Numbers: integers and decimals (RK and NUMBER records), very small and
    # very large values, a sum that is not exact in binary.
    numbers = [42, 12.5, -0.001, 1234567.891, 0.00001, 0.0001, 1.5e20, 0.1 + 0.2,
               123456789012345678, -7, 100.25]
    for i, v in enumerate(numbers):
        s.write(1 + i, 2, v)
    s.write(1, 0, "A.01")
    s.write(1, 1, "Perché è così: € 12,50 «città»")
    s.write(2, 0, "A.02", style(italic=True))
    s.write(2, 1, "Ω non è nella tabella")
    s.write(3, 0, "A.03", style(underline=True))
    s.write(4, 0, "A.04", style(strike=True))
    s.write(5, 0, "A.05", style(bold=True, italic=True))
    s.write(6, 0, "A.06", style(bold=True, underline=True))
    s.write(7, 0, True)
    s.write(8, 0, False)
    # Dates are written as serial numbers with a date format.
    s.write(12, 0, datetime.date(2013, 5, 17), style(num_format="DD/MM/YYYY"))
    s.write(13, 0, datetime.datetime(2000, 1, 1, 12, 0), style(num_format="DD/MM/YYYY hh:mm"))
    # A formatted blank cell counts for the last used row and column.
    s.write(15, 4, None, style(bold=True))

    s2 = wb.add_sheet("Secondo")
    s2.write(0, 0, "attivo")
    # A shared-string table longer than one record: the long texts cross
    # into CONTINUE records, one of them with two-byte characters.
    s2.write(1, 0, "x" * 9000)
    s2.write(2, 0, "Ä" * 3000 + "Ω" + "é" * 3000)
    for i in range(300):
        s2.write(3 + i, 1, "voce %d àèìòù" % i)

    wb.add_sheet("Vuoto")
    wb.active_sheet = 1
    s2.set_selected(True)
    s.set_selected(False)
    wb.save(os.path.join(OUT, "small.xls"))


def tiny():
    # The smallest workbook: every prefix of it is fed to the reader.
    wb = xlwt.Workbook(encoding="utf-8")
    s = wb.add_sheet("Uno")
    s.write(0, 0, "Città", style(bold=True))
    s.write(0, 1, 3.25)
    s.write(1, 0, 7)
    wb.save(os.path.join(OUT, "tiny.xls"))


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    small()
    tiny()
