#!/usr/bin/python3
"""Writes the workbooks of the Ferrara 2011, 2008 and 2009 reader tests (run
with Debian's /usr/bin/python3, which has xlwt). The outputs land beside
this script and are committed; run it again only when a fixture must change.

Fonts play no part in these editions: every row counts as a heading row.
Each row below is listed with the rule it exercises."""
import os
import xlwt

QUI = os.path.dirname(os.path.abspath(__file__))


def scrivi_2011(nome, righe, intestazioni=True):
    """2011: the active sheet, rows 1 and 2 headings, then code, description,
    unit and price in columns 1 to 4."""
    wb = xlwt.Workbook(encoding="utf-8")
    s = wb.add_sheet("Prezzi")
    if intestazioni:
        s.write(0, 0, "PREZZI DEI MATERIALI E DELLE OPERE EDILI IN FERRARA 2011")
        s.write(1, 0, "Codice")
        s.write(1, 1, "Descrizione")
    for i, riga in enumerate(righe):
        for col, valore in enumerate(riga):
            if valore != "":
                s.write(2 + i, col, valore)
    wb.save(os.path.join(QUI, nome))


def scrivi_2008(nome, ultimo_foglio, righe):
    """2008 and 2009: rows 1 to 3 headings, then code, description, unit and
    price in columns 2 to 5 of the active sheet; the last sheet's name tells
    the edition."""
    wb = xlwt.Workbook(encoding="utf-8")
    nota = wb.add_sheet("Avvertenze")
    nota.write(4, 1, "Z.99.99.99.99")   # not the active sheet: never read
    nota.write(4, 2, "non letta")
    nota.write(4, 3, "m")
    nota.write(4, 4, 1)
    s = wb.add_sheet(ultimo_foglio)
    s.write(0, 1, "PREZZI DEI MATERIALI E DELLE OPERE EDILI IN FERRARA")
    s.write(2, 0, "N.")
    s.write(2, 1, "Codice")
    s.write(2, 2, "Descrizione")
    for i, riga in enumerate(righe):
        s.write(3 + i, 0, i + 1)            # the first column numbers the rows
        for col, valore in enumerate(riga):
            if valore != "":
                s.write(3 + i, 1 + col, valore)
    wb.active_sheet = 1
    s.set_selected(True)
    nota.set_selected(False)
    wb.save(os.path.join(QUI, nome))


NOVE_VUOTE = [("", "", "", "")] * 9
DIECI_VUOTE = [("", "", "", "")] * 10

scrivi_2011("ferrara2011.xls", [
    ("A", "OPERE EDILI", "", ""),                             # super-chapter (no bold needed) ...
    ("", "Opere edili e affini", "", ""),                     # ... with this long text
    ("A.01", "SCAVI", "", ""),                                # chapter
    ("A.01.02", "Scavi a sezione", "", ""),                   # sub-chapter
    ("A.01.02", "Scavi a sezione", "", ""),                   # same code again: not added
    ("A.01.02.03", "  Scavo di sbancamento:  ", "", ""),      # parent; cells are trimmed
    ("A.01.02.03.01", "fino a 2 m", "m3", "12,50"),           # item under it, decimal comma
    ("A.01.02.03.02", "oltre 2 m:", "", ""),                  # sub-parent: only consumed ...
    ("A.01.02.03.02.01", "in roccia", "m3", 20),              # ... so the item has parent and own text
    ("A.01.02.04", "Reinterro", "", ""),                      # parent: a text row follows ...
    ("", "con materiale di scavo", "", ""),                   # ... which does not join its text
    ("A.01.02.04.01", "compattato", "m3", "5"),               # item: parent text and own text
    ("A.01.03.01.01", "Oneri", "%", "3"),                     # percentage item, outside the parent
    ("B.10.01.05", "Serramenti", "", ""),                     # listed in 2011 only: colon added
    ("B.10.01.05.01", "in legno", "m2", 150),                 # item under it
    ("D.04.02.10", "Maggiorazione", "cad", ""),               # listed: loses its unit, no item
    ("A.01. 05.01.01\u00a0", "codice con spazi", "m", "2"),  # blanks leave the code, the non-breaking one stays
] + NOVE_VUOTE + [                                            # nine blank descriptions: the list goes on
    ("A.02.01.01.01", "dopo nove righe vuote", "m", "1"),
] + DIECI_VUOTE + [                                           # ten blank descriptions end the list
    ("A.02.01.01.02", "mai letta", "m", "1"),
])

# The first ten description cells are blank: the list is empty.
scrivi_2011("ferrara2011_vuoto.xls", [("", "", "", "")] * 10 + [
    ("A.01.01.01.01", "mai letta", "m", "1"),
], intestazioni=False)

# An item whose text goes on in the next row: the two texts keep their own
# blanks, only the blanks around each cell go.
scrivi_2011("ferrara2011_seguito.xls", [
    ("C.05.01.02.01", "Voce continua", "m", "3"),              # listed: the next row's text follows
    ("", "  nella riga dopo  ", "", ""),                       # trimmed, its inner blanks kept
    ("C.05.01.02.02", "Voce seguente", "m", "4"),              # read on its own
])

# A thousands point with a decimal comma (a price), and a text that is no
# number (0 and a warning quoting the cell as it holds it).
scrivi_2011("ferrara2011_prezzo_migliaia.xls", [
    ("A.01.01.01.01", "Scavo", "m3", "1.234,50"),              # a thousands point and a decimal comma
])
scrivi_2011("ferrara2011_prezzo_nd.xls", [
    ("A.01.01.01.01", "Scavo", "m3", "n.d. €"),            # no number; the euro sign is the cell's
])

# A row holding only its code is no banner heading (those have a text): no
# rule places it, a warning names it.
scrivi_2011("ferrara2011_solo_codice.xls", [
    ("A.01.02.03.01", "Scavo a mano", "m3", "10"),
    ("A.01.02.03.02", "", "", ""),                             # a code alone
    ("A.01.02.03.03", "Scavo con mezzi", "m3", "11"),
])

RIGHE_2008 = [
    ("A", "OPERE EDILI", "", ""),                             # super-chapter ...
    ("", "Opere edili e affini", "", ""),                     # ... with this long text
    ("A.01", "SCAVI", "", ""),                                # chapter
    ("A.01.02", "Scavi", "", ""),                             # sub-chapter
    ("A.01.02", "Scavi", "", ""),                             # the same code again is added again
    ("A.01.02.03", "Scavo di sbancamento:", "", ""),          # parent (lower case, ends with a colon)
    ("A.01.02.03.01", "fino a 2 m", "m3", 12.5),              # item under it
    ("A.01.02.03.02", "oltre 2 m:", "", ""),                  # sub-parent: only consumed
    ("A.01.02.03.02.01", "in roccia", "m3", 20),              # item: parent and own text
    ("A.01.02.04.01", "Oneri", "%", 3),                       # percentage item: note, no unit, price 0
    ("A.01.02.05.01", "-VOCI SPECIALI", "", ""),              # banner heading ("-", capitals): skipped ...
    ("", "testo del banner", "", ""),                         # ... with its text row
    ("D.02.01.04.04.04", "Voce rinumerata", "m", 2),          # code corrected in both editions
    ("D.07.02", "Tubazioni", "", ""),                         # 2008: sub-chapter; 2009: code D.07.02.01, a parent
    ("D.07.02.01.01", "in ghisa", "m", 4),                    # item
    ("A.01.04.12.03", "Noli", "", ""),                        # 2008: parent whose text goes on ...
    ("", "a caldo", "", ""),                                  # ... in this row
    ("A.01.04.12.03.01", "autocarro", "ora", 40),             # item under it
    ("C.03.01.02", "Voce a corpo", "m", 5),                   # 2008: unit "-"
    ("D.08.02.01", "Tubo", "m", 7),                           # item whose text goes on ...
    ("", "in acciaio", "", ""),                               # ... in this row ...
    ("", "zincato", "", ""),                                  # ... and this one
    ("D.09.04.01.10", "Maggiorazione", "cad", 4),             # listed: loses unit and price, a parent
    ("D.09.04.01.10.01", "per altezza", "cad", 2),            # item under it
    ("D.01.04.07", "Massetti", "", ""),                       # listed: colon added, a parent
    ("D.01.04.07.01", "in sabbia", "m2", ""),                 # no price: no item
    ("D.01.04.07.02", "in cemento", "m2", 8),                 # item under the parent
] + DIECI_VUOTE + [                                           # ten blank codes end the list
    ("D.99.01.01.01", "mai letta", "m", 1),
]

scrivi_2008("ferrara2008.xls", "Listino anno 2008", RIGHE_2008)
scrivi_2008("ferrara2009.xls", "Listino 2009", RIGHE_2008)

# A price typed as text with a decimal comma, read like a number cell.
scrivi_2008("ferrara2008_prezzo_virgola.xls", "Listino anno 2008", [
    ("A.01.01.01.01", "Voce buona", "m", 1.5),
    ("A.01.01.01.02", "Voce con la virgola", "m", "3,20"),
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
scrivi_2011("ferrara2011_prezzi.xls", RIGHE_PREZZI)
scrivi_2008("ferrara2008_prezzi.xls", "Listino anno 2008", RIGHE_PREZZI)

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
scrivi_2011("ferrara2011_righe_seguito.xls", RIGHE_SEGUITO)
scrivi_2008("ferrara2008_seguito.xls", "Listino anno 2008", RIGHE_SEGUITO)
