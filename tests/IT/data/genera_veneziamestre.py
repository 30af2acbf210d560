#!/usr/bin/python3
"""Writes the folder veneziamestre/ read by the Venice and Mestre 2008 reader
and driver tests: TAB-separated text files of eight columns (empty, code,
sub-code, description, set, unit, Venice price, Mestre price), in
Windows-1252 with CR LF line ends. Each line below is listed with the rule it
exercises. Run it again only when a fixture must change; the outputs are
committed."""
import os
import shutil

QUI = os.path.dirname(os.path.abspath(__file__))
CARTELLA = os.path.join(QUI, "veneziamestre")


def r(*campi):
    return "\t".join(campi)


FILE = {
    "01 edili.txt": [
        r("", "Codice", "", "Descrizione", "Insieme", "U.M.", "Venezia", "Mestre"),  # header: skipped
        r("", "A", "", "OPERE EDILI", "", "", "", ""),              # super-chapter "A"
        r("", "A.1", "", "SCAVI", "", "", "", ""),                  # chapter "A.1"
        r("", "A.1", "1", "SCAVI A MANO", "", "", "", ""),          # sub-chapter: code with field 2
        r("", "F6.7.12", "", "Scavo di sbancamento", "", "", "", ""),  # article heading
        r("", "", "", "in terreno di qualsiasi natura", "", "", "", ""),  # goes on with the heading's text
        r("", "", "a", "fino a 2 m", "", "mc", "12,50", "13,00"),   # sub-item F6.07.012.00a
        r("", "", "b", "oltre 2 m", "", "mc", "5%", "6%"),          # percentages of the prices: notes
        r("", "A.1.2", "", "Trasporto", "", "%", "5", "6"),         # unit "%": two notes, no unit, prices 0
        r("", "A.1.3", "", "Ponteggio \"tubolare\"", "", "m2", "-", "1.250,00 €"),  # "-" is 0; euro and points out
        r("", "A.1.4", "", "Nolo", "", "ora", "n.d.", "Coeff. 1,2"),  # "n.d." is 0; a coefficient note
        r("", "A.1.5", "", "Sette campi", "", "m", "1"),             # seven fields: skipped
        r("", "A.1.6", "", "Nove campi", "", "m", "1", "2", "3"),    # nine fields: skipped
        "",                                                          # empty: skipped
    ],
    "02 impianti.TXT": [                                             # the mask matches letters in any case
        r("", "B", "", "IMPIANTI", "", "", "", ""),
        r("", "B.1.1", "", "Tubo", "", "m", "10", ""),               # an empty Mestre price is 0
    ],
    "leggimi.doc": [                                                 # not a text file of the list
        r("", "C", "", "NO", "", "", "", ""),
    ],
}


def main():
    shutil.rmtree(CARTELLA, ignore_errors=True)
    os.makedirs(CARTELLA)
    for nome, righe in FILE.items():
        with open(os.path.join(CARTELLA, nome), "wb") as f:
            f.write("".join(x + "\r\n" for x in righe).encode("cp1252"))


if __name__ == "__main__":
    main()
