#!/usr/bin/python3
"""Writes the text sources of the Florence bio-architecture and Trento 2012
reader tests: Windows-1252, CR LF line ends, TAB-separated fields. Each
line is listed with the rule it exercises. Run it from anywhere; the outputs
land beside it and are committed.
"""
import os

QUI = os.path.dirname(os.path.abspath(__file__))


def scrivi(nome, righe):
    testo = "\r\n".join(righe) + "\r\n"
    with open(os.path.join(QUI, nome), "wb") as f:
        f.write(testo.encode("cp1252"))


def campi(*c):
    return "\t".join(c)


# Florence: code, text, second text, unit, price; only five-field lines count.
scrivi("firenze.txt", [
    campi("01", "SCAVI", "", "", ""),                                      # super-chapter 01 SCAVI, empty long text
    campi("01.A", "Scavi a mano", "", "", ""),                             # chapter (one dot)
    campi("01.A.1", "In terreno sciolto", "", "", ""),                     # sub-chapter (two dots)
    campi("01.A.1.1", "Quarto livello", "", "", ""),                       # three dots: no level, skipped
    campi("01.A.1.01", "Scavo", "fino a 2 m", "m\u00b3", "1.234,50"),       # item: text - second text, thousands point, decimal comma
    campi("01.A.1.02", "Scavo", "oltre 2 m", "", ""),                      # empty unit and price: written with price 0
    campi("01.A.1.03", "Reinterro", "", "m\u00b3", "7,5"),                 # blank second text: written without " - "
    campi("01.A.1.04", "Quattro campi", "a", "m"),                         # four fields: ignored
    campi("01.A.1.05", "Sei campi", "a", "m", "1", ""),                    # six fields: ignored
    "",                                                                    # blank line: skipped
    campi("", "", "", "", ""),                                             # five blank fields: skipped
    campi("02", "OPERE VARIE", "", "", ""),                                # super-chapter 02: chapter and sub-chapter IDs back to 0
    campi("02.01", "Opera", "senza capitolo", "cad", "3"),                 # item under the super-chapter only
])

# Trento 2012: the dots of a code give its level.
scrivi("trento2012.txt", [
    campi("A", "OPERE EDILI"),                                             # super-chapter A ...
    "Testo del",                                                           # ... its long text, one-field lines
    "",                                                                    # blank: adds nothing
    "super capitolo",                                                      #
    campi("A.01", "Scavi"),                                                # chapter A.01 (ends the collection; pending)
    "e movimenti di terra",                                                # chapter's long text
    campi("A.01.10", "Scavi di sbancamento"),                              # sub-chapter
    campi("A.01.10.05", "Scavo a sezione aperta"),                         # article: code and short text
    "eseguito con mezzi meccanici",                                        # article description, one field
    campi("compreso", "il carico"),                                        # two fields without the code: added too
    campi("A.01.10.05.a", "in terreno sciolto", "m\u00b3", "1.234,567"),   # four-field sub-item: price rounded to 1234.57
    campi("A.01.10.05.b", "in roccia", "m\u00b3", "0,125"),                # 0.125 rounds half away from zero: 0.13
    campi("A.01.10.05.c", "oneri", "%", "5"),                              # percent: note appended, no unit, price 0
    campi("A.01.10.05.d", "su piu' righe"),                                # sub-item over several lines ...
    "con seconda riga",                                                    # ... its text goes on
    campi("fino a 2 m", "m\u00b2", "12,00"),                               # ... price line: tail, unit, price
    campi("B.72.86.65", "Tubazioni"),                                      # an article whose price lines are shifted
    campi("B.72.86.65.9", "diametro 20"),                                  # code normalised to B.72.86.0065.009
    campi("lunghezza 6 m", "", "m", "3,50"),                               # unit and price one field to the right
    campi("Z.01.01.01.a", "Voce isolata", "cad", "2"),                     # four fields outside the article: its own text
    campi("D", "NOTE GENERALI"),                                           # super-chapter D swallows every line ...
    campi("D.1", "non un capitolo"),                                       # ... even headings ...
    campi("x", "y", "z", "w"),                                             # ... (four fields are text of the notes too)
    campi("D.5", "Capitolo D.5"),                                          # ... up to D.5, a chapter of its own
])

# Trento 1998: headings by their codes, bullet and continuation lines, item
# lines (code, text, -, unit, lire price, euro price).
scrivi("trento98.txt", [
    campi("A", "OPERE EDILI"),                                             # one-letter heading: super-chapter A, its text
    "Note generali sulle opere",                                           # continuation of its text
    campi("B.72", "Murature"),                                             # heading: A is written (super-chapter + item)
    campi("B.72.64", "Murature in mattoni"),                               # heading: B.072 written as a chapter
    campi("B.72.64.27", "Muratura di mattoni pieni"),                      # heading: B.072.064 written as a sub-chapter
    campi("\u00b7", "spessore una testa"),                                 # bullet: joins the bullet texts
    campi(".", "nota dell'articolo"),                                      # note line of B.072.064.00027: skipped
    campi("B.72.64.27.1", " in malta bastarda", "", "m\u00b3", "150.000", "77,47"),  # item: bullet texts + own text, lire column
    campi("B.72.64.27.2", "- [vedi nota] a due teste", "", "m\u00b3", "1.000", "0,52"),  # bracket note left out
    campi("B.72.64.27.3", " oneri", "", "%", "5", "5"),                    # percent: note appended, no unit, price 0
    "",                                                                    # blank line: skipped
    campi("C", "IMPIANTI"),                                                # heading still collecting at the end of the file
    "Impianti tecnologici",                                                # ... its text: written at the end all the same
])
