#!/usr/bin/python3
"""Writes the small text sources of the Italian reader tests.

The files are Windows-1252 with CR LF line ends, as the chambers and the
publishers deliver them. Each line is listed with the rule it exercises.
Run it from anywhere; the outputs land beside it and are committed.
"""
import os

QUI = os.path.dirname(os.path.abspath(__file__))
T = "\t"
SEGUE = "segue\u2026"  # the ellipsis is byte 85 hex in Windows-1252


def scrivi(nome, righe):
    testo = "\r\n".join(righe) + "\r\n"
    with open(os.path.join(QUI, nome), "wb") as f:
        f.write(testo.encode("cp1252"))


def campi(*c):
    return T.join(c)


# Cuneo chamber of commerce: F0..F3 code parts, F4 sub-item letter, F5 text,
# F6 unit, F7 price.
scrivi("cuneo.txt", [
    campi("Capitolo", "Gruppo", "Voce", "Art.", "Sub", "Descrizione", "U.M.", "Prezzo"),  # heading: skipped
    campi("", "", "", "", "", "OPERE EDILI - Scavi"),                    # chapter 1 "Scavi"
    campi("01", "A", "01", "01", "", "Scavo a sezione aperta", "m\u00b3", "12,50"),  # super-chapter 1 "OPERE EDILI ", item
    campi("01", "A", "01", "B", "", "Scavi in roccia", "", ""),          # sub-chapter 1 (one-character F3)
    campi("01", "A", "02", "01", "", "Scavo a mano in terreno", SEGUE, "", ""),  # description, continues
    campi("01", "A", "02", "01", "", "di qualsiasi natura", "", "0"),    # description, continuation
    campi("01", "A", "02", "01", "a", "fino a 2 m", "m\u00b3 ", "1.234,50"),  # sub-item: text, trimmed unit, thousands
    campi("01", "A", "02", "01", "b", "oltre 2 m", " %", "2,5"),         # sub-item: trimmed unit is a percent
    "",                                                                  # blank line: skipped
    campi("", "", "", "", "", "IMPIANTI - Idraulica"),                   # chapter 2, sub-chapter ID back to 0
    campi("02", "B", "01", "01", "", "Tubo in rame", "m", "8.50"),       # super-chapter 2 "IMPIANTI ", decimal point
    campi("02", "B", "01", "02", "", "Oneri sicurezza", " %", "3"),      # item unit " %" as read: not a percent
    campi("02", "B", "01", "03", "", "Maggiorazione", "%", "10"),        # item percent
    campi("02", "A", "01", "04", "", "Ritorno", "m", "1"),               # F1 "A" again: super-chapter 1, none added
    "x",                                                                 # short line: skipped
    campi("02", "A", "01", "05", "", "Voce corta", "m"),                 # price column missing: price 0
])

# A Cuneo file with only its heading line: no item, so an error.
scrivi("cuneo_solo_intestazione.txt", [
    campi("Capitolo", "Gruppo", "Voce", "Art.", "Sub", "Descrizione", "U.M.", "Prezzo"),
])

# DEI 2000: code, text, unit, price text.
scrivi("dei2000.txt", [
    campi("CAP. 1", "SCAVI"),                                  # chapter in capitals: not used
    campi("A01001", "Scavo generico", "m\u00b3", "L. 12.500"),  # lire with thousands point
    campi("CAP. 2", "Scavi e rinterri"),                       # chapter used in front of the texts
    campi("B01001", "Rinterro", "m\u00b3", "euro 12,50"),
    campi("B01002", "Demolizioni"),                            # group row
    campi("B01002a", "di muratura", "m\u00b3", "min. \u20ac 10,00"),  # in the group
    campi("B01002b", "di calcestruzzo", "m\u00b3", "min. 10,00"),     # minimum without the euro sign
    campi("B01003", "Maggiorazione", "%", "5,5"),              # percent, not in the group
    campi("C00001", "Voce senza prezzo", "cad"),               # three fields: no unit, price 0
    campi("CAP. 3", "Altre opere"),                            # clears the group text, not its code
    campi("B01002c", "dopo il capitolo", "m", "1,00"),         # group code still matches: own text only
    "solo",                                                    # one field: skipped
    "",                                                        # empty: skipped
    campi("Z00099", "Tubo \u00dd 20", "m", "max \u20ac 3,00"),     # "Y-acute" stands for the diameter sign
])
