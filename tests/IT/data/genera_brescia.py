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

# 2012/2013: the printed list dumped as text, columns aligned by blanks.
scrivi("brescia2012.txt", [
    "PREZZARIO OPERE EDILI 2012/2013",                               # before the first header: ignored
    "1.1.1.0 Voce prima della tabella      m       1,00",            # ignored too
    "Codice    Descrizione                       Umis     Prezzo",   # column header: the table starts
    "1.1.1.1 Scavo di sbancamento          m\u00b3       12,50",     # item: code normalised, unit, price
    "1.1.1.2 Scavo a mano in terreno       m\u00b3    1.234,50",     # thousands with a point
    "  di qualsiasi natura",                                          # continuation (indented)
    "1.2.3.4.a Maggiorazione per notturno   %    10,00   ",          # unit "%": a note, the price kept; blanks after it
    "  eseguito in orario",                                           # continuation: the note moves to the end
    "continuazione due",                                              # a second continuation
    "Costruisci Bene S.P.A. - Via Xxxxx Nr. 20 - 24020 Xxxx (Bs)",    # page footer: the table stops
    "1.9.9.9 Voce a pie' di pagina         m       5,00",            # ignored until the next header
    "Codice    Descrizione                       Umis     Prezzo",   # column header of the next page
    "  della voce sopra",                                             # the item above goes on over the page
    "1.3.7.6 Compenso   a corpo                 150,00",             # a code without unit: all is description
    "1.4.1.1 Oneri di sicurezza   importo lavori   3%",              # "%" in the price: a note, price 0
    "Foglio n. 2 di 2",                                               # page footer
    "Codice    Descrizione                       Umis     Prezzo",
    "1.5.1.1 Ultima voce della lista       kg      2,005",           # the last item is written; rounds to 2.01
])
