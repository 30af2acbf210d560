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


def brescia(nome, righe, attivo_secondo=True):
    wb = xlwt.Workbook(encoding="utf-8")
    primo = foglio(wb, "Prezzi", [BRESCIA_INTESTAZIONE] + righe)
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
