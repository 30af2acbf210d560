#!/usr/bin/python3
"""Writes the workbooks of the reader tests of the Brescia 2014, Tuscany
engineers and Padova lists (run with Debian's /usr/bin/python3, which has
xlwt). The outputs land beside this script and are committed; run it again
only when a fixture must change. Each row is listed with the rule it
exercises."""
import os
import xlwt

QUI = os.path.dirname(os.path.abspath(__file__))


def foglio(wb, nome, righe):
    s = wb.add_sheet(nome)
    for r, riga in enumerate(righe):
        for c, valore in enumerate(riga):
            if valore is not None and valore != "":
                s.write(r, c, valore)
    return s


def attiva(wb, fogli, indice):
    # The sheet that is active when the workbook is saved.
    wb.active_sheet = indice
    for i, s in enumerate(fogli):
        s.set_selected(i == indice)


def salva(wb, percorso):
    wb.save(os.path.join(QUI, percorso))


# --- Brescia 2014: code, description, unit, percentage, price ---------------
BRESCIA_INTESTAZIONE = ("Codice", "Descrizione", "U.M.", "%", "Prezzo")


def brescia(nome, righe, attivo_secondo=True, prima=()):
    wb = xlwt.Workbook(encoding="utf-8")
    primo = foglio(wb, "Prezzi", list(prima) + [BRESCIA_INTESTAZIONE] + righe)
    # A second sheet saved as the active one: opening the workbook makes the
    # first sheet active, so it is never read.
    secondo = foglio(wb, "Note", [("X", "NON LETTO", "", "", 1)] * 3)
    if attivo_secondo:
        attiva(wb, [primo, secondo], 1)
    salva(wb, nome)


brescia("brescia2014.xls", [
    ("A.1.12.3", "Scavo a sezione", "m\u00b3", "", 12.345),   # first part padded too; 12.345 -> 12.35
    ("1.2.3.4.a", "Muratura in mattoni", "m\u00b2", "", 0.125),  # letter part kept; 0.125 -> 0.13
    (" 1.2 . 10.5.6.7 ", "  Intonaco  ", " m\u00b2 ", "", "7.5"),  # blanks out of the code, cells trimmed, text price, parts past the fifth dropped
    ("", "", "", "", ""),                                     # a wholly blank row is passed over
    ("B.01", "Oneri", "%", 10, 3),                            # percentage suffix; unit and price kept
    ("B.02", "Voce gratuita", "cad", "", 0),                  # a price 0 is an item
])
brescia("brescia2014_intestazione.xls", [], attivo_secondo=False)  # header only: no item
brescia("brescia2014_prezzo_errato.xls", [
    ("A.01", "Scavo", "m\u00b3", "", 5),
    ("A.02", "Reinterro", "m\u00b3", "", "12,50"),             # a decimal comma is not a number here
])
brescia("brescia2014_senza_prezzo.xls", [
    ("A.01", "Scavo", "m\u00b3", "", ""),                     # a row with data and no price
])
brescia("brescia2014_righe.xls", [
    ("A.2.4", "Testo su", "m", "", 8),
    ("", "tre righe", "", "", ""),                            # rows of text alone continue the item above
    ("", "e cinque", "", "", ""),
    ("A.2.5", "dopo", "m", "", 5),
    ("A.2.8", "percento", "m", "10%", ""),                    # a percentage written with its "%"
    ("", "senza codice", "m", "", 7),                         # a priced row without code is an item
    ("A.2.9", "ultima", "m", "", 9),
    ("", "riga finale", "", "", ""),                          # the last row continues the last item
], prima=[("PREZZARIO OPERE EDILI BRESCIA 2014",), ("Note: IVA esclusa",)])  # title and note above the header


# --- Padova: a folder of workbooks, each row the whole path of its item -----
# Columns: 1 super-chapter code, 2 its text, 3 chapter part, 4 chapter text,
# 5 and 7 sub-chapter parts, 6 and 8 its text parts, 9 its long text, 10 and
# 12 item parts, 11 and 13 item text parts, 14 price, 15 percentage, 16 unit.
PADOVA_INTESTAZIONE = tuple("C%d" % i for i in range(1, 17))


def padova_riga(sc, sct, ch, cht, s5, s6, s7, s8, s9, v10, v11, v12, v13, prezzo, perc, unita):
    return (sc, sct, ch, cht, s5, s6, s7, s8, s9, v10, v11, v12, v13, prezzo, perc, unita)


VUOTA = ("",) * 16


def padova(percorso, righe, attivo_secondo=False):
    cartella = os.path.dirname(os.path.join(QUI, percorso))
    os.makedirs(cartella, exist_ok=True)
    wb = xlwt.Workbook(encoding="utf-8")
    fogli = []
    if attivo_secondo:
        # A first sheet that is not the list: the sheet active when the
        # workbook was saved is the one read.
        fogli.append(foglio(wb, "Copertina", [PADOVA_INTESTAZIONE, padova_riga(
            "X", "NON LETTO", "1", "", "1", "", "1", "", "", "1", "", "1", "non letto", 1, 0, "m")]))
    fogli.append(foglio(wb, "Listino", [PADOVA_INTESTAZIONE] + righe))
    if attivo_secondo:
        attiva(wb, fogli, 1)
    salva(wb, percorso)


padova("padova/01_edili.xls", [
    padova_riga("A", "OPERE EDILI", "1", "SCAVI", "1", "Scavi", "1", "a sezione", "Scavi a sezione obbligata",
                "1", "Scavo", "1", "a mano", 10, 0, "m\u00b3"),            # row 2: the three levels, then the item
    padova_riga("a", "altro testo", "1", "SCAVI", "1", "Scavi", "1", "a sezione", "",
                "1", "", "2", "Scavo a macchina", 4.5, 0, "m\u00b3"),       # "a" is still super-chapter A; no item text part 11
    padova_riga("A", "", "2", "DEMOLIZIONI", "1", "Demolizioni", "2", "totali", "Demolizioni totali",
                "1", "Demolizione", "", "di muri", 30, 0, "m\u00b3"),        # new chapter A.2 and sub-chapter; empty part 12 gives 0000... of width 4
    padova_riga("A", "", "2", "DEMOLIZIONI", "1", "Demolizioni", "2", "totali", "",
                "2", "Oneri", "1", "di discarica", 12.5, 0, "%"),             # unit "%": suffix from the price, no unit, price 0
    padova_riga("A", "", "2", "DEMOLIZIONI", "1", "Demolizioni", "2", "totali", "",
                "3", "Maggiorazione", "1", "notturna", 0, 3, "m\u00b3"),      # price 0 and percentage 3: suffix from 3
] + [VUOTA] * 20 + [                                                            # a gap of 20 rows without data is passed over
    padova_riga("A", "", "2", "DEMOLIZIONI", "1", "Demolizioni", "2", "totali", "",
                "4", "Trasporto", "1", "a rifiuto", 8, 0, "m\u00b3"),
] + [VUOTA] * 21 + [                                                            # 21 rows without data do not end the workbook:
    padova_riga("Z", "IN FONDO", "1", "", "1", "", "1", "", "", "1", "", "1", "dopo il vuoto", 1, 0, "m"),  # read to the last used row
], attivo_secondo=True)
padova("padova/02_impianti.XLS", [                                                  # the mask ignores case; read second
    padova_riga("A", "OPERE EDILI", "2", "DEMOLIZIONI", "1", "Demolizioni", "2", "totali", "",
                "5", "Rimozione", "1", "di infissi", 7, 0, "cad"),            # row 2 adds the three levels again
])
with open(os.path.join(QUI, "padova/leggimi.txt"), "w") as f:
    f.write("Non e' un listino: non viene letto.\n")                            # not a workbook: not read

os.makedirs(os.path.join(QUI, "padova_vuota"), exist_ok=True)
with open(os.path.join(QUI, "padova_vuota/leggimi.txt"), "w") as f:
    f.write("Nessun listino in questa cartella.\n")                             # a folder without workbooks is an error

padova("padova_prezzo/listino.xls", [
    padova_riga("A", "OPERE", "1", "SCAVI", "1", "Scavi", "1", "", "", "1", "Scavo", "1", "a mano", 10, 0, "m"),
    padova_riga("A", "OPERE", "1", "SCAVI", "1", "Scavi", "1", "", "", "1", "Scavo", "2", "a macchina", "4,50", 0, "m"),  # prices written as texts: read the Italian way
    padova_riga("A", "OPERE", "1", "SCAVI", "1", "Scavi", "1", "", "", "1", "Scavo", "3", "punto", "12.50", 0, "m"),
    padova_riga("A", "OPERE", "1", "SCAVI", "1", "Scavi", "1", "", "", "1", "Scavo", "4", "migliaia", "1.250", 0, "m"),
    padova_riga("A", "OPERE", "1", "SCAVI", "1", "Scavi", "1", "", "", "1", "Scavo", "5", "segno", "-2,50", 0, "m"),
    padova_riga("A", "OPERE", "1", "SCAVI", "1", "Scavi", "1", "", "", "1", "Scavo", "6", "n.d.", "n.d.", 0, "m"),  # 0 and a warning
    padova_riga("A", "OPERE", "1", "SCAVI", "1", "Scavi", "1", "", "", "1", "Scavo", "12345", "lungo", 1, 0, "m"),  # a part longer than its width kept whole
    padova_riga("A", "OPERE", "1", "SCAVI", "1", "Scavi", "1", "", "", "1", "Scavo", "2345", "lungo", 2, 0, "m"),
])

# Price 0: a free item keeps its unit unless column 15 gives a percentage.
padova("padova_gratuita/listino.xls", [
    padova_riga("A", "OPERE", "1", "SCAVI", "1", "Scavi", "1", "", "", "1", "Voce", "1", "gratuita",
                0, "", "cad"),                                                # price 0, percentage empty: a free item
    padova_riga("A", "OPERE", "1", "SCAVI", "1", "Scavi", "1", "", "", "1", "Voce", "2", "gratuita con zero",
                0, 0, "cad"),                                                 # price 0, percentage 0: a free item
    padova_riga("A", "OPERE", "1", "SCAVI", "1", "Scavi", "1", "", "", "1", "Oneri", "3", "di sicurezza",
                0, 2.5, "cad"),                                               # price 0, percentage 2.5: the suffix
])

# Past the old limit of 2000 rows: an item every 20 rows up to row 2010.
padova("padova_lunga/lunga.xls", [
    padova_riga("A", "OPERE", "1", "SCAVI", "1", "Scavi", "1", "", "", "1", "Voce", str(i), "riga %d" % (i + 2),
                1, 0, "m") if i % 20 == 0 else VUOTA
    for i in range(0, 2009)
])


# --- Tuscany engineers: code, text, unit, then one price column a province --
TOSCANA_INTESTAZIONE = ("Codice", "Descrizione", "U.M.", "FIRENZE", "Pisa", "SIENA", "AREZZO", "LUCCA", "LIVORNO",
                        "")  # the list ends at the first blank header cell
VUOTA_T = ("",) * 10


def toscana(nome, righe):
    wb = xlwt.Workbook(encoding="utf-8")
    # The list is on the active sheet, saved as the second one.
    note = foglio(wb, "Note", [TOSCANA_INTESTAZIONE[:3] + ("ROMA",), ("1.01.001.001", "NON LETTO", "m", 1)])
    s = foglio(wb, "Bollettino", [TOSCANA_INTESTAZIONE + ("PRATO",)] + righe)  # PRATO after the blank: not offered
    attiva(wb, [note, s], 1)
    salva(wb, nome)


def toscana_con_titolo(nome, righe):
    # A title row above the columns' heading: the heading is the first row
    # that names provinces.
    wb = xlwt.Workbook(encoding="utf-8")
    s = foglio(wb, "Bollettino", [("BOLLETTINO INGEGNERI TOSCANA 2012",), (), TOSCANA_INTESTAZIONE] + righe)
    attiva(wb, [s], 0)
    salva(wb, nome)


toscana("toscana.xls", [
    ("1.00.000.000", "SCAVI E DEMOLIZIONI - Scavo a sezione", ""),       # super-chapter, short text up to the first lower case
    ("1.01.000.000", "SCAVI Generali", ""),                              # chapter
    ("1.01.001.000", "SCAVI A MANO eseguiti", ""),                       # sub-chapter (no closing colon)
    ("1.01.001.001", "Scavo in terra", "m\u00b3", 10, 11, ""),            # item: FIRENZE 10, Pisa 11, SIENA empty gives 0
    ("1.01.002.000", "Scavi a macchina:", ""),                           # group heading: nothing written
    ("1.01.002.001", "fino a 2 m", "m\u00b3", 5, 6, 7),                   # group text in front
    ("1.01.002.002", "Maggiorazione", " % ", 4, 8, 9),                    # unit "%": suffix from price 1, no unit, prices 0
    ("1.01.003.000", "REINTERRI", ""),                                   # sub-chapter: the group ends
    ("1.01.003.001", "Reinterro", "m\u00b3", 3.5, "", ""),
] + [VUOTA_T] * 100 + [                                                   # 100 empty rows are passed over
    ("1.01.003.002", "Dopo il vuoto", "m", 1, 2, 3),
] + [VUOTA_T] * 101 + [                                                   # 101 empty rows do not end the read:
    ("1.01.003.003", "In fondo al foglio", "m", 1, 2, 3),                 # the sheet is read to its last used row
])
toscana("toscana_prezzi_testo.xls", [
    ("1.01.001.001", "Scavo", "m", 10, "dieci", ""),                     # a chosen price that is no number: 0 and a warning
    ("1.01.001.002", "Punto", "m", "12.50", "1.250", "-2,50"),           # prices written as texts, read the Italian way
    ("1.01.001.003", "Non disponibile", "m", "n.d.", "", ""),            # 0 and a warning
])
toscana("toscana_continuazione.xls", [
    ("1.01.001.000", "SCAVI A MANO eseguiti", ""),
    ("1.01.001.001", "Scavo in terra fino", "m\u00b3", 10, 11, ""),
    ("", "alla profondit\u00e0 di 2 m", ""),                           # rows without a code continue the text
    ("", "e oltre", ""),
    ("1.01.001.002", "Scavo in roccia", "", "", "", ""),                 # no unit and no price here...
    ("", "con mezzi", "m\u00b3", 20, 21, ""),                           # ...they are on its continuation row
    ("", "nota con prezzo", "", 5, "", ""),                             # prices of its own after the item's: named
    ("1.01.001.003", "Ultimo", "m", 1, 2, 3),
    ("", "continua in fondo", ""),                                      # the last row continues the last item
])

toscana_con_titolo("toscana_titolo.xls", [
    ("1.01.001.001", "Scavo", "m", 10, 11, ""),
    ("1.01.001.002", "Rinterro", "m", "12,50", 13, ""),
])
def toscana_semplice(nome, righe):
    # One sheet, the columns' heading on its first row.
    wb = xlwt.Workbook(encoding="utf-8")
    s = foglio(wb, "Foglio1", [("Codice", "Descrizione", "U.M.", "FIRENZE", "Pisa", "SIENA")] + righe)
    attiva(wb, [s], 0)
    salva(wb, nome)


toscana_semplice("toscana_gruppo_prezzo.xls", [
    ("1.00.000.000", "SCAVI", ""),
    ("1.02.000.000", "VARIE", ""),
    ("1.02.001.000", "GRUPPO", ""),
    ("1.02.001.001", "primo", "m", 1, 2, ""),
    ("1.02.001.001", "stesso codice", "kg", 3, 4, ""),
    ("1.02.001.002", "Tubo 1/2\" \"x\" ; \u00e0 \u00b0 \u20ac", "m", "-2,50", "0", ""),
    ("1.02.001.003", "solo codice senza prezzo", "", "", "", ""),
    ("1.02.002.000", "GRUPPO VUOTO", ""),
    ("1.02.003.000", "GRUPPO CON PREZZO", "m", 5, 6, ""),                # a level's code with a unit and prices:
    ("1.02.003.001", "figlio", "m", 7, 8, ""),                          # the level and an item; its item under it
    ("1.02.004.000", "ULTIMO GRUPPO", ""),
])
