#!/usr/bin/python3
"""Writes tassinari1.txt and tassinari2.txt, the two files of one Tassinari
bulletin read together by the reader and driver tests, and
tassinari_errato.txt, read after the first of them, whose second item has a
price that is no number: TAB-separated lines in
Windows-1252 with CR LF line ends. Each line below is listed with the rule it
exercises. Run it again only when a fixture must change; the outputs are
committed."""
import os

QUI = os.path.dirname(os.path.abspath(__file__))
T = "\t"

FILE = {
    "tassinari1.txt": [
        "BOLLETTINO ARCHITETTI TOSCANA",                          # no TAB: skipped
        T.join(["12.3/00.00", "OPERE EDILI", "", ""]),            # "00.00" after "/": a super-chapter
        T.join(["", "OPERE MURARIE", "", ""]),                    # text alone: a chapter with an empty code
        T.join(["12.3/01.05", "Muratura in mattoni", "L/m2", "1.250.000", "1.300.000"]),  # lire mark; thousand points
        T.join(["12.3/01.06", "Intonaco", "Û/m2", "12,50"]),      # euro mark; decimal comma; no second price: 0
        T.join(["", "OPERE MURARIE", "m2", ""]),                  # text with a unit: the item "No_Tariffa"
        T.join(["12 .3/01.07", "Ponteggio", "m2", "n.d."]),       # blanks leave the code; "n.d." is 0
        T.join(["", "SCAVI"]),                                    # one TAB, text alone: a chapter
        T.join(["12.3/01.08", "", "", ""]),                       # no text, unit or price: an item of its code alone
    ],
    "tassinari2.txt": [
        T.join(["12.3/01.09", "Sabbia", "m3", "30"]),             # the chapter of the first file goes on
        T.join(["13.1/00.00", "IMPIANTI", "", ""]),               # a second super-chapter, no chapter
        T.join(["13.1/01.01", "Tubo", "m", "5", "6", "7", "8", "9"]),  # five prices
    ],
    "tassinari_errato.txt": [
        T.join(["13.1/00.00", "IMPIANTI", "", "", "vedi"]),       # a super-chapter's price is not read: a warning
        T.join(["13.1/01.01", "Tubo", "m", "5", "N.D."]),         # "n.d." in capitals is 0 too
        T.join(["13.1/01.02", "Raccordo", "cad", "5", "a corpo"]),  # line 3: a second price that is no number
    ],
}


def main():
    for nome, righe in FILE.items():
        with open(os.path.join(QUI, nome), "wb") as f:
            f.write("".join(r + "\r\n" for r in righe).encode("cp1252"))


if __name__ == "__main__":
    main()
