#!/usr/bin/python3
"""Writes the small fixed-column source of the Bologna reader tests.

The list is a DOS text file (code page 850, CR LF line ends, a Ctrl-Z at
the end): column 1 the record type letter ("A" a title, "B" a section, "C"
an item), columns 2-17 the code, 22-91 a piece of description, 92-97 the
unit, 98 on the price. Each line is listed with the rule it exercises. Run
it from anywhere; the output lands beside it and is committed.
"""
import os

QUI = os.path.dirname(os.path.abspath(__file__))


def riga(tipo, codice, pezzo, unita="", prezzo=""):
    return tipo + codice.ljust(16) + "    " + pezzo.ljust(70) + unita.ljust(6) + prezzo


righe = [
    riga("A", "01", "OPERE EDILI"),                                   # title without ".": super-chapter, and an item of its own
    riga("B", "01.001", "scavi e movimenti di terra in citt\u00e0"),   # section with one ".": chapter; its accent from the DOS page
    riga("C", "01.001.001", "scavo di sbancamento. compreso il carico", "m\u00b3", "12500"),  # section text first, sentences capitalised; a whole price; the unit from the DOS page
    riga("C", "01.001.002.", "scavo a mano", "m\u00b3", "0"),          # final "." of the code dropped; the first unit stays
    riga("C", "01.001.002.", "in terreno\tduro", "m", "45.50"),        # same code: text joined; a TAB is a blank; the last price, with decimals
    riga("C", "01.001.100", "scavi in roccia"),                       # heading: no unit, price 0; its code less "00" is "01.001.1"
    riga("C", "01.001.101", "con martello", "m\u00b3", "30.00"),       # code holds "01.001.1": the heading's text first
    "",                                                                # a blank line is passed over
    riga("B", "01.002.003", "sezione non scritta"),                   # two "." and not five "0" in columns 7-12: not written, its text goes on
    riga("C", "01.002.001", "tubo_20 in rame", "m", "7.00"),          # the new section's text first; "_" becomes a hard blank in the document
    riga("A", "02", "IMPIANTI"),                                      # a second super-chapter: the chapter goes back to none
    riga("B", "02.001", "impianti idraulici"),                        # its first chapter
    riga("C", "02.001.001", "lavabo", "cad", "150.00"),               # the last record of the file is written
]
testo = "\r\n".join(righe) + "\r\n\x1a"                               # the DOS end-of-file mark ends the list
with open(os.path.join(QUI, "bologna.txt"), "wb") as f:
    f.write(testo.encode("cp850"))

# A NUL byte in a description, before the blanks that pad the column: the
# text is its bytes, NUL included, and the double blanks after it are made
# single all the same (this once looped for ever).
righe_nul = [
    riga("A", "01", "OPERE EDILI"),
    riga("C", "01.001", "scavo\0 a  mano", "m\u00b3", "12.50"),     # NUL, then a double blank, then the column's padding
    riga("C", "01.002", "rinterro", "m\u00b3", "3.00"),             # the next record is read as ever
]
with open(os.path.join(QUI, "bologna_nul.txt"), "wb") as f:
    f.write(("\r\n".join(righe_nul) + "\r\n\x1a").encode("cp850"))
