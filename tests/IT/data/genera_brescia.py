#!/usr/bin/python3
"""Writes the small semicolon sources of the Brescia reader tests.

The files are Windows-1252 with CR LF line ends, fields between double
quotes separated by ";", as the province delivers them. Each record is
listed with the rule it exercises. Run it from anywhere; the outputs land
beside it and are committed.
"""
import os

QUI = os.path.dirname(os.path.abspath(__file__))


def scrivi(nome, righe):
    testo = "\r\n".join(righe) + "\r\n"
    with open(os.path.join(QUI, nome), "wb") as f:
        f.write(testo.encode("cp1252"))


def q(*c):
    """A record of quoted fields."""
    return ";".join('"' + x + '"' for x in c)


# 2011: 0 number, 1 code, 2 article, 3 price, 4 percentage, 5 unit,
# 6 description, 7 and 8 unused, 9 chapter code, 10 super-chapter code,
# 11 chapter text, 12 super-chapter text.
scrivi("brescia2011.txt", [
    # code A.1.12 -> 0A.01.12; the euro sign and the unit's padding go;
    # super-chapter "A" and chapter "A.1" added
    q("1", "A.1.12", "art. 1", "12,50 \u20ac", "", "m\u00b3       ...", "Scavo di sbancamento", "", "",
      "A.1", "A.1", "Scavi", "OPERE EDILI"),
    # same super-chapter: not added again; a new chapter; thousands with a
    # point; a ";" inside quotes stays in the description
    q("2", "A.2.1", "", "1.234,50", "", "m\u00b2", "Muratura; a due teste", "", "",
      "A.2", "A.2", "Murature", "OPERE EDILI"),
    # price 0,00 with a percentage: no unit, price 0, the note at the end
    q("3", "A.2.2", "", "0,00", "5", "%", "Maggiorazione", "", "",
      "A.2", "A.2", "Murature", "OPERE EDILI"),
    # the description broken over two lines inside its quotes: one blank
    q("4", "A.2.3", "", "7,125", "", "m", "Intonaco\r\ncivile", "", "",
      "A.2", "A.2", "Murature", "OPERE EDILI"),
    "",  # a blank line is passed over
    # two separators in a row are an empty field (the percentage); the last
    # field unquoted is still read: super-chapter "B"
    '"5";"B.1.1";"";"3,00";;"kg";"Tubo in ferro";"";"";"B.1";"B.1";"Idraulica";IMPIANTI',
])

# Older editions: 0 code, 1 unit, 2 price, 3 description, 4 super-chapter
# text, 5 chapter text.
scrivi("brescia397.txt", [
    # code 3.9.7 -> 03.09.07; super-chapter and chapter added by their texts
    q("3.9.7", "m\u00b3", "12,50", "Muratura in mattoni pieni", "OPERE MURARIE", "Murature in laterizio"),
    # blanks in the code go; an empty price is 0; the levels are known
    q("3. 9.8", " kg ", "", "Ferro tondo", "OPERE MURARIE", "Murature in laterizio"),
    # "%" in the unit: no unit, price 0, the percentage in the description
    q("3.9.9", "%", "4,5", "Maggiorazione", "OPERE MURARIE", "Murature in laterizio"),
    # a new super-chapter and chapter; the description broken over two lines;
    # thousands with a point
    q("4.1.1", "m", "1.234,50", "Tubo in\r\nrame", "IMPIANTI", "Idraulica"),
    # back to texts already met: their own IDs again
    q("3.9.10", "m", "2", "Architrave", "OPERE MURARIE", "Murature in laterizio"),
    # an empty chapter: no chapter for this item
    q("3.10.1", "m", "3", "Soglia", "OPERE MURARIE", ""),
])
