#!/usr/bin/python3
"""Writes the small sources of the publishers' and chambers' price lists:
Flaccovio, Molise, Udine, the Bergamo/Mantova/Verona/Treviso ".dat" folder,
the Tuscan engineers' "Bi_*.txt" folder and the Como folder.

The files are Windows-1252 with CR LF line ends, as the lists are delivered.
Each line is listed with the rule it exercises. Run it from anywhere; the
outputs land beside it and are committed.
"""
import os

QUI = os.path.dirname(os.path.abspath(__file__))
T = "\t"
EURO = "\u20ac"  # byte 80 hex in Windows-1252


def scrivi(nome, righe):
    percorso = os.path.join(QUI, nome)
    os.makedirs(os.path.dirname(percorso), exist_ok=True)
    testo = "\r\n".join(righe) + "\r\n"
    with open(percorso, "wb") as f:
        f.write(testo.encode("cp1252"))


def campi(*c):
    return T.join(c)


# Flaccovio: code, text, unit, three prices in lire.
scrivi("flaccovio.tab", [
    campi("F01", "Scavo a mano", "m\u00b3", "L. 12.500", "", ""),        # before any heading: own text
    campi("", "Intonaco civile:"),                                       # heading
    campi("F02", "Intonaco civile per interni", "m\u00b2", "L. 20.000", "L. 22.000", "L. 25.000"),  # text repeats the heading
    "",                                                                  # empty line: passed over
    campi("F03", "Intonaco rustico", "m\u00b2", "12,50", "", ""),        # same first word; decimal comma
    campi("", "Tinteggiatura"),                                          # heading
    campi("F04", "12 - Pittura lavabile", "m\u00b2", "L.8.000", "", ""), # number before the dash dropped
    campi("F05", "Maggiorazione", "%", "10", "", ""),                    # percentage: rate in the text
])

# Molise: one piece of information per line.
scrivi("molise.txt", [
    "012" + T + "Opere murarie",                    # chapter line: super-chapter 012
    "012.0045",                                     # item code line
    "Muratura di mattoni",                          # description
    "e malta",                                      # second description line, joined
    "",                                             # blank line
    "A) spessore 12 cm",                            # sub-item A
    EURO + " 45,20",                                # its price, no unit
    "B) spessore 25 cm",                            # sub-item B without a price line
    "C) spessore 38 cm",                            # ... so B is written with price 0
    "m2",                                           # unit line of C
    EURO + " 60,00",                                # price of C with that unit
    "012.0046",                                     # item code line
    "001 - Scavo a mano",                           # label: the code grows by 001
    "",                                             # blank: not part of the description
    "m3 " + EURO + " 10,00",                        # unit and price on one line, digit in the unit
    "013" + T + "Intonaci",                         # chapter 013
    "013.0001",                                     # item code line
    "Intonaco civile",                              # description
    "",                                             # blank
    "m2 " + EURO + " 185,00",                       # the file's last line: the item is still written
])

# Udine: code, short text, long text, unit, lire, euro.
scrivi("udine.txt", [
    campi("CODICE", "BREVE", "ESTESA", "UM", "LIRE", "EURO"),                       # header: skipped
    campi("01.01", "Scavo", "Scavo a sezione", "m\u00b3", "12.500", "6,46"),        # plain item
    campi("01.02.03.04", "Tubo", "Tubo in ferro", "m", "", ""),                     # parent
    campi("01.02.03.04.a", "d. 20", "diametro 20 mm", "m", "1.000", "0,52"),        # child a
    campi("CODICE", "BREVE", "ESTESA", "UM", "LIRE", "EURO"),                       # header between children: skipped
    campi("01.02.03.04.b", "d. 25", "diam. 25", "m", "2.000", "1 234,56"),          # child b, euro with blank
    campi("02.01.01.01", "Solo", "Padre senza figli", "cad", "5.000", "2,58"),      # parent followed by an unrelated code
    campi("02.02", "Breve lungo", "Corta", "cad", "", ""),                          # long text shorter than short
    campi("03.01.01.01", "Ultimo", "Padre sull'ultima riga", "cad", "", "9,99"),    # parent on the last line
])

# Bergamo/Mantova/Verona/Treviso: a folder of ".dat" files.
scrivi("bergamo95/CODI.DAT", ["2", "2", "3", "0", "46"])      # segments 2, 2, 3; separator "." (46)
scrivi("bergamo95/capi.dat", ["'1','Opere edili'"])           # super-chapter 01 (padded to the first width)
scrivi("bergamo95/Rife.dat", ["'01','02','Scavi'"])           # chapter 01.02
scrivi("bergamo95/SPAR.dat", ["'01','02','003','Scavi a mano'"])  # sub-chapter 01.02.003
scrivi("bergamo95/PREZ.dat", [
    "'0102003','m\u00b3',,,'12000','15000'",                   # two empty fields in a row
    "'0102004','%',,,'5','8'",                                  # percentage: rate 8 in the text
    "'0102005','m',,,'12000',''",                               # maximum missing: the minimum
])
scrivi("bergamo95/VOCI.DAT", [
    "'0102003','P','Scavi'",                                    # heading 01.02.003
    "'0102003','V','in terra \u00ed 20'",                      # below the heading; "\u00ed" becomes the diameter
    "'0102004','V','Oneri'",                                    # percentage
    "'0102005','V','Rinterro 10\u00a7'",                       # "\u00a7" becomes "\u00b0"
    "'0102006','V','Senza prezzo'",                             # no price record: no unit, price 0
    "'0102007','X','ignorata'",                                 # other kind: skipped
])

# Tuscan engineers: "code";"text";"unit";eleven prices.
def riga_bi(codice, testo, unita, prezzi):
    q = lambda s: '"' + s + '";'
    return q(codice) + q(testo) + q(unita) + ";".join(prezzi)


PREZZI = ["1,00", "2,00", "3,00", "4,00", "5,00", "6,00", "7,00", "8,00", "9,00", "10,00", "11,00"]
ZERO = [""] * 11
scrivi("ingtoscana/Bi_01.txt", [
    "CODICE;TESTO;UM;P1;P2;P3;P4;P5;P6;P7;P8;P9;P10;P11",      # header: skipped
    riga_bi("01.00.000.000", "OPERE EDILI", "", ZERO),         # heading: super-chapter, also an item
    riga_bi("01.05.000.000", "SCAVI", "", ZERO),               # heading: chapter
    riga_bi("01.05.003.000", "Scavo a sezione obbli-", "", ZERO),  # group heading, text split over two lines
    riga_bi("", "gata:", "", ZERO),                            # continuation joined without a blank
    riga_bi("01.05.003.001", "in terra", "m\u00b3", PREZZI),   # item of the group
    riga_bi("01.05.003.002", "in roccia", "m\u00b3", ["1.234,50"] + PREZZI[1:]),  # thousands point
    riga_bi("01.05.004.001", "Trasporto", "", ZERO),           # item of no group, text over two lines
    riga_bi("", "a discarica", "m\u00b3", ["12,5"] + ["3,00"] * 10),  # the last line gives unit and prices
])
scrivi("ingtoscana/bi_02.TXT", [
    "CODICE;TESTO;UM;P1;P2;P3;P4;P5;P6;P7;P8;P9;P10;P11",      # header (name matched ignoring case)
    riga_bi("01.06.001.001", "Oneri", "%", ["2,5"] + ZERO[1:]),  # percentage, last item of the file
])
scrivi("ingtoscana/Leggimi.txt", ["non letto"])               # not a "Bi_" file: not read

# Como: TAB-separated rows recognised by their number of fields.
scrivi("como/A1.txt", [
    "OPERE EDILI",                                              # section title: super-chapter A.1
    "E AFFINI",                                                 # one-field line: extends its text
    "A.1.1",                                                    # chapter code (also a short code: ends the title)
    "Scavi e movimenti terra",                                  # the chapter's text
    "eseguiti a macchina",                                      # lower case: extends the chapter's text
    campi("1", "Scavo generale", "", ""),                       # group heading (four fields)
    campi("", "1) sbancamento", "m\u00b3", EURO, "12,50", ""),    # six-field item
    campi("", "2) a mano", "da m\u00b3", EURO, "-5,00", ""),       # six-field item, "da" unit, negative price
    campi("", "", "a", EURO, "15,00", ""),                        # ... its "a" price
    campi("", "Trasporto", "da", EURO, "12,50", ""),              # price range
    campi("", "", "a", EURO, "15,00", ""),                        # ... its second row
    campi("", "3) oneri", "%", EURO, "10,5", ""),                 # percentage
    campi("", "4) smaltimento", "t", EURO, "-", ""),              # a lone dash: price 0
])
scrivi("como/A2.txt", [
    "ELENCO TITOLI",                                            # section title of A.2
    campi("2", "Demolizioni", "", ""),                          # group heading
    campi("", "1) di muri", "m\u00b3", EURO, "30,00", ""),        # the last row of the last file
])
scrivi("como/A10.txt", [
    "RIFINITURE",                                               # read after A2 (A10 sorts as A10, A2 as A02)
    campi("7", "Intonaco civile", "m\u00b2", EURO, "18,00"),      # five-field item
])


# --- Small sources of the faults once found in these lists: each file is
# read through the driver once, its rows listed with the rule they show. ---

scrivi("molise_prezzi.txt", [
    "012" + T + "Opere murarie",                    # chapter 012
    "012.0001",                                     # item code line
    "Muratura di pietrame",                         # description
    "",                                             # blank
    "m3",                                           # unit line
    EURO + " 1.234,56",                             # price with a thousands point: a price, not a code
    "012.0002",                                     # item code line
    "Tramezzo in forati",                           # one-line description ...
    EURO + " 25,00",                                # ... followed directly by its price
    "012.0003",                                     # item code line
    "Tramezzo pieno",                               # description
    "",                                             # blank
    "L.1.500",                                      # a lire price with its point fourth
])

scrivi("flaccovio_trattini.tab", [
    campi("", "Tubazioni"),                                               # heading
    campi("F10", "12 - fornitura e posa", "m", "L. 1.000", "", ""),      # leading number and dash dropped
    campi("F11", "Tubo in PVC - diametro 100 mm", "m", "L. 2.000", "", ""),  # a dash inside the text: kept whole
])

scrivi("udine_figli.txt", [
    campi("01.02.03.1", "Tubo", "Tubo in ferro", "m", "", "1,00"),        # a parent ...
    campi("01.02.03.10", "Guaina", "Guaina isolante", "m", "", "2,00"),   # ... whose code this only begins with: no child
    campi("01.02.03.10.a", "d. 20", "diametro 20", "m", "", "3,00"),      # a child of 01.02.03.10
])

scrivi("bergamo95_prezzi/VOCI.DAT", [
    "'0100001','V','Scavo'",                        # price with a decimal comma
    "'0100002','V','Rinterro'",                     # price with a thousands point
])
scrivi("bergamo95_prezzi/PREZ.dat", [
    "'0100001','m3',,,'12,50',''",                  # 12,50 is 12.5
    "'0100002','m3',,,'12.500','15.000'",           # the maximum, 15000, for Bergamo
])
scrivi("bergamo95_prezzi/CODI.DAT", ["2", "2", "3", "0", "46"])
with open(os.path.join(QUI, "bergamo95_prezzi/capi.dat"), "wb") as f:
    # a title in the DOS code page: repaired, then upper-cased
    f.write(b"'1','opere\xfeedili a 90\xf8'\r\n")

scrivi("como_tabella/A1.txt", [
    "OPERE EDILI",                                                        # section title
    campi("3", "Tubi", "", ""),                                           # group heading
    campi("", "a) d. 20", "", "", "b) d. 25", "", "", "c) d. 32", "", ""),  # a table row of 10 fields: three sub-items
])

scrivi("ingtoscana_000/Bi_01.txt", [
    "CODICE;TESTO;UM;P1;P2;P3;P4;P5;P6;P7;P8;P9;P10;P11",       # header
    riga_bi("01.00.000.000", "OPERE EDILI", "", ZERO),          # super-chapter
    riga_bi("01.05.000.000", "SCAVI", "", ZERO),                # chapter
    riga_bi("01.05.000.001", "Scavo di sbancamento", "m\u00b3", PREZZI),  # third part 000: an item of the chapter
])
