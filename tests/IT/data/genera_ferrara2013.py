#!/usr/bin/python3
"""Writes the workbooks of the Ferrara 2013 reader tests (run with Debian's
/usr/bin/python3, which has xlwt). The outputs land beside this script and
are committed; run it again only when a fixture must change.

The list sits on the active sheet: rows 1 and 2 are headings, then code,
description, unit and price. A heading is told by its bold code cell. Each
row below is listed with the rule it exercises."""
import os
import xlwt

QUI = os.path.dirname(os.path.abspath(__file__))


def stile(bold=False, italic=False, underline=False):
    st = xlwt.XFStyle()
    f = xlwt.Font()
    f.name = "Arial"
    f.bold = bold
    f.italic = italic
    f.underline = xlwt.Font.UNDERLINE_SINGLE if underline else xlwt.Font.UNDERLINE_NONE
    st.font = f
    return st


NORMALE = stile()
GRASSETTO = stile(bold=True)
GRASSETTO_SOTTOLINEATO = stile(bold=True, underline=True)
GRASSETTO_CORSIVO = stile(bold=True, italic=True)


def scrivi(nome, righe, copertina=False):
    wb = xlwt.Workbook(encoding="utf-8")
    if copertina:
        # A first sheet that is not the list: the reader takes the active one.
        c = wb.add_sheet("Copertina")
        c.write(2, 0, "X", GRASSETTO)
        c.write(2, 1, "NON LETTO", NORMALE)
    s = wb.add_sheet("Prezzi")
    s.write(0, 0, "PREZZI DEI MATERIALI E DELLE OPERE EDILI IN FERRARA 2013", GRASSETTO)
    s.write(1, 0, "Codice", GRASSETTO)
    s.write(1, 1, "Descrizione", GRASSETTO)
    s.write(1, 2, "U.M.", GRASSETTO)
    s.write(1, 3, "Prezzo", GRASSETTO)
    for i, riga in enumerate(righe):
        st = riga[4] if len(riga) > 4 else NORMALE
        for col, valore in enumerate(riga[:4]):
            if valore != "" or col == 0:
                s.write(2 + i, col, valore, st if col == 0 else NORMALE)
    if copertina:
        wb.active_sheet = 1
        s.set_selected(True)
        c.set_selected(False)
    wb.save(os.path.join(QUI, nome))


scrivi("ferrara2013.xls", [
    ("A", "OPERE EDILI", "", "", GRASSETTO),                      # super-chapter 1 ...
    ("", "Opere edili e affini", "", ""),                         # ... with this long text
    ("A.01", "SCAVI", "", "", GRASSETTO_SOTTOLINEATO),            # chapter 1: underline does not matter
    ("A.01.02", "Scavi a sezione", "", "", GRASSETTO),            # sub-chapter 1, no long text
    ("A.01.02", "SCAVI A SEZIONE", "", "", GRASSETTO),            # same sub-chapter again: not added
    ("A.01.02.01.01", "Scavo a mano", "m\u00b3", 10),             # item with no parent
    ("A.01.02.03", "Scavo di sbancamento:", "", ""),              # parent (ends with a colon)
    ("A.01.02.03.01", "fino a 2 m", "m\u00b3", "12,50 \u20ac"),  # item under the parent; euro sign dropped
    ("A.01.02.03.02", "oltre 2 m:", "", ""),                      # sub-parent of the parent
    ("A.01.02.03.02.01", "in roccia", "m\u00b3", 20),             # item: parent, sub-parent, own text
    ("A.01.02.04.01", "Reinterro", "m\u00b3", "5,00"),            # outside the parent: own text alone
    ("A.01.02.05.01", "Oneri di sicurezza", "%", "3"),            # percentage item
    ("A.01.02.06.01", "VOCI SPECIALI", "", "", GRASSETTO),        # banner heading: skipped ...
    ("", "testo del banner", "", ""),                             # ... with its text row
    ("B.06.03.05.01", "Voce senza prezzo", "", ""),               # listed: unit "-", price 0
    ("C.05.01.02.01", "Tubo in acciaio", "m", "7,5"),             # listed: text goes on ...
    ("", "zincato", "", ""),                                      # ... in this row
    ("D.09.04.01.10", "Maggiorazione", "cad", "4"),               # listed to lose its unit; priced: an item with it
    ("B.10.01.01", "Serramenti", "", ""),                         # listed parent, colon added
    ("B.10.01.01.01", "in legno", "m\u00b2", "150"),              # item under it
    ("Z", "NOTA", "", "", GRASSETTO_CORSIVO),                     # bold italic: not a heading
    ("B", "IMPIANTI", "", "", GRASSETTO),                         # super-chapter 2, no long text
    ("B.01.01.01.01", "Tubo in rame", "m", "3,25"),               # item under super-chapter 2 only
], copertina=True)

# A price with a thousands point and a decimal comma, read the Italian way.
scrivi("ferrara2013_prezzo_errato.xls", [
    ("A.01.01.01.01", "Voce buona", "m", "1,50"),
    ("A.01.01.01.02", "Voce cara", "m", "1.234,50"),
])

# Headings only: nothing to read.
scrivi("ferrara2013_vuoto.xls", [])

# The ways a row becomes a parent item, one pair of rows each.
scrivi("ferrara2013_padri.xls", [
    ("A.01.01.01", "Massetto", "", ""),                        # parent: a text row follows ...
    ("", "in sabbia e cemento", "", ""),                       # ... whose text, without blanks, joins it
    ("A.01.01.01.01", "spessore 4 cm", "m\u00b2", "12"),
    ("A.01.02.01", "Intonaco", "", ""),                        # parent: its first item follows
    ("A.01.02.01.01", "civile", "m\u00b2", "9"),
    ("A.01.03.01", "Tinteggiatura", "", ""),                   # parent: the next text has "-" second
    ("", "a- due mani", "m\u00b2", ""),
    ("A.01.03.01.01", "su intonaco", "m\u00b2", "4"),
    ("A.01.04.01", "COPERTURE", "", ""),                       # parent: the next text ends with a colon
    ("", "in coppi:", "", ""),
    ("A.01.04.01.01", "posa", "m\u00b2", "30"),
    ("B.04.02.02.02", "Pavimento", "m\u00b2", ""),             # listed parent, though it has a unit
    ("B.04.02.02.02.01", "in cotto", "m\u00b2", "40"),
    ("D.09.04.01.10", "Maggiorazione per:", "cad", ""),        # listed: loses its unit, a parent
    ("D.09.04.01.10.01", "altezza", "cad", "2"),
    ("A.01.05.01.01", "BANNER", "", "", GRASSETTO),            # banner heading: skipped alone ...
    ("A.01.05.01.02", "voce dopo il banner", "m", "1"),        # ... as this row is an item
    ("A.01. 06.01.01\u00a0", "codice con spazi", "m", "2"),   # blanks and non-breaking blanks leave the code
])

# Prices as the lists write them, a priced row with a blank unit and a row
# with a unit and no price: every row an item.
RIGHE_PREZZI = [
    ("A.01.01.01.01", "punto decimale", "m", "12.50"),
    ("A.01.01.01.02", "punto delle migliaia", "m", "1.250"),
    ("A.01.01.01.03", "negativo", "m", "-2,50"),
    ("A.01.01.01.04", "non disponibile", "m", "n.d."),
    ("A.01.01.01.05", "senza unita", "", "7"),
    ("A.01.01.01.06", "senza prezzo", "m", ""),
    ("A.01.01.01.07", "numero con tre decimali", "m", 1.125),
    ("A.01.01.01.08", "migliaia e virgola", "m", "1.234,50 \u20ac"),
]
scrivi("ferrara2013_prezzi.xls", RIGHE_PREZZI)

# Rows that hold only a text after an item go on with its text; a priced row
# without a text is an item all the same.
RIGHE_SEGUITO = [
    ("A.01.02.03", "Scavo:", "", ""),
    ("A.01.02.03.02", "", "m3", "11"),
    ("A.01.02.05", "Voce multiriga", "m", "17"),
    ("", "seconda riga", "", ""),
    ("", "terza 3,50 m", "", ""),
    ("", "quarta", "", ""),
    ("A.01.02.06", "Voce dopo", "m", "2"),
]
scrivi("ferrara2013_seguito.xls", RIGHE_SEGUITO)
