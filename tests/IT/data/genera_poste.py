#!/usr/bin/python3
"""Writes poste_prezzo.txt, poste_costo.txt and poste_altro.txt, the three
layouts of the postal company's list read by the reader and driver tests,
and poste_prezzo_errato.txt, whose last item has a price that is no number:
a spreadsheet saved as TAB-separated text, Windows-1252, CR LF line ends.
Each line below is listed with the rule it exercises. Run it again only when
a fixture must change; the outputs are committed."""
import os

QUI = os.path.dirname(os.path.abspath(__file__))
T = "\t"

FILE = {
    "poste_prezzo.txt": [
        T.join(["CODICE", "DESCRIZIONE", "U.M.", "PREZZO"]),         # "PREZZO" after "U.M.": layout P
        T.join(["A", "OPERE EDILI", "", ""]),                        # code of one character: a super-chapter
        T.join(["A1", "MURATURE", "", ""]),                          # two characters: a chapter
        T.join(["A1001", "Murature in mattoni", "", ""]),            # four fields, 2 and 3 empty: an article heading
        T.join(["A1001.a", "spessore 12 cm", "m2", "1.234,50"]),     # item under the heading's code: its text heads it
        T.join(["", "compreso trasporto", "", ""]),                  # no code: goes on with the item's text
        T.join(["A1.002", "\"Tinteggiatura"]),                       # two fields: a cell over several lines ...
        "a più mani\"",                                              # ... its next line; no conversion of "ù"
        T.join(["", "m2", "12,00"]),                                 # ... closed by the unit and price cells
        T.join(["A1.003", "Oneri", "%", "5,5"]),                     # unit "%": a note, no unit, price 0
        T.join(["", "", "", ""]),                                    # no code and no text: skipped
        T.join(["A1.004", "Ultima voce", "cad", "10"]),              # an item on the file's last line
    ],
    "poste_costo.txt": [
        T.join(["CODICE", "DESCRIZIONE", "U.M.", "COSTO", "PREZZO"]),  # "COSTO" after "U.M.": layout C
        T.join(["B1.001", "Nolo", "ora", "99", "1.234,50"]),           # the price in the fifth column, comma read
    ],
    "poste_altro.txt": [
        T.join(["N.", "Codice", "Descrizione", "U.M.", "Importo"]),    # another column: layout A; code in column 1
        T.join(["1", "C1.001", "Scavo", "m3", "12,50"]),
    ],
    "poste_prezzo_errato.txt": [
        T.join(["CODICE", "DESCRIZIONE", "U.M.", "PREZZO"]),
        T.join(["A", "OPERE EDILI", "", ""]),
        T.join(["A1.001", "Scavo", "m3", "12,50"]),                  # a good item
        T.join(["A1.002", "\"Rinterro"]),                            # a cell over two lines ...
        "con mezzi\"",
        T.join(["", "m3", "a corpo"]),                               # ... closed on line 6 by a price of no number
    ],
}


def main():
    for nome, righe in FILE.items():
        with open(os.path.join(QUI, nome), "wb") as f:
            f.write("".join(r + "\r\n" for r in righe).encode("cp1252"))


if __name__ == "__main__":
    main()
