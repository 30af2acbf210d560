#!/usr/bin/python3
"""Writes the City of Turin samples: torino/PREZZI.TO, and
torino/tab-prezzi.txt, a list of another shape named as the 1993 edition.

The 1991 edition (its name holds "prezzi.to"): every record is a code line,
a block of text lines and the line "01.01.1991". The file is in the DOS
code page (850) with CR LF line ends, as the city delivered it. Each line is
listed with the rule it exercises. Run it from anywhere; the output lands
beside it and is committed.
"""
import os

QUI = os.path.dirname(os.path.abspath(__file__))
DATA = "01.01.1991"

righe = [
    "A01A00 000",                          # group "A00": the record is passed over
    "PREMESSE",                            #   its block ...
    DATA,                                  #   ... up to its date line
    "A01A00 A01 A",                        # its sub-item, "A00" too: passed over
    "Norme generali",
    "cad",
    "1",
    DATA,
    "P01001 000",                          # materials group "@GP01.001."
    "LEGANTI IDRAULICI",                   #   a block of one line: title and text
    DATA,
    "P01001 A01 B",                        # materials sub-item: short text begins with the group's title
    "Cemento",
    "tipo 325 in sacchi",
    "q",
    "9800",
    DATA,
    "A01002 000",                          # characters 4-6 differ: a works group "@GA01.002."
    "SCAVI  E  RINTERRI",                  #   title: double blanks made single
    "Scavo di sbancamento in ter-   ",     #   "-" at the end (blanks after it): joined to the next line
    "reno di qualsiasi natura..",          #   ".." made "."
    "m3",                                  #   unit and price of a group: not written
    "0",
    DATA,
    "A01002 A01 B",                        # sub-item "@SA01/B"
    "a mano in profondit\u00e0",           #   one line of text (n = 3): title and text; DOS "a" grave -> E0
    "m3",                                  #   unit
    "0012500",                             #   price, a whole number: 12500
    DATA,
    "",                                    # a blank line between records: no record
    "A01002 A02 C",                        # sub-item of the same group
    "Maggiorazione",                       #   title
    "per scavi in presenza",               #   text, two lines joined with one blank
    "d'acqua",
    "%",                                   #   unit "%": " (5%)" after the text, price 0
    "5",
    DATA,
    "A02003 000",                          # another works group "@GA02.003."
    "OPERE  MURARIE",
    "Murature in mattoni pieni e malta",
    "",
    "",
    DATA,
    "A02003 A01",                          # sub-item without a letter: "@SA01/"
    "Muratura di mattoni pieni",
    "m2",
    "",                                    #   an empty price line: price 0
    DATA,
]

with open(os.path.join(QUI, "torino", "PREZZI.TO"), "wb") as f:
    f.write(("\r\n".join(righe) + "\r\n").encode("cp850"))

# Named as the 1993 edition ("prezzi.txt"), but TAB-separated lines with no
# date line: not a Turin list, refused.
with open(os.path.join(QUI, "torino", "tab-prezzi.txt"), "wb") as f:
    f.write("01.A\tScavo\tm3\t12,50\r\n01.B\tRinterro\tm3\t8,00\r\n".encode("cp850"))

# One NUL byte in a block's title line, before its double blanks and "..":
# the title is cleaned all the same and the run ends (it once looped for
# ever). Named as the 1991 edition.
with open(os.path.join(QUI, "torino", "nul-prezzi.to"), "wb") as f:
    f.write("\r\n".join([
        "A01002 000",                       # works group
        "SCAVI\0  E  RINTERRI..",           #   title: NUL, then double blanks and ".."
        DATA,
        "A01002 A01 B",                     # its sub-item
        "a mano\0..",                       #   title and text with a NUL before ".."
        "m3",
        "12500",
        DATA,
    ]).encode("cp850") + b"\r\n")
