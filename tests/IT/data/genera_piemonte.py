#!/usr/bin/python3
"""Writes the folder piemonte/ read by the Piedmont 2001 reader and driver
tests: one tab-separated text file per chapter, in Windows-1252. Fields:
code, second code, description, unit, price in lire, price in euro, brief
description. Each line below is listed with the rule it exercises. Run it
again only when a fixture must change; the outputs are committed."""
import os
import shutil

QUI = os.path.dirname(os.path.abspath(__file__))
CARTELLA = os.path.join(QUI, "piemonte")


def riga(*campi):
    return "\t".join(campi)


FILE = {
    # Upper-case letters in the name: opened by its real name.
    ("03_Murature.TXT", "\r\n"): [
        riga("Codice", "codice", "Descrizione", "U.M.", "Lire", "Euro", "Breve"),   # heading line: skipped
        riga("03", "", "MURATURE", "", "", "", ""),                # first line: super-chapter and heading item, then a chapter
        riga("03 1.1", "", "Murature portanti", "", "", "", "breve"),  # one dot: a sub-chapter with its brief text
        riga("03 1.1.1", "", "Muratura in mattoni pieni", "", "", "", ""),  # two dots: a heading, pending
        riga("03 1.1.1.1", "", "spessore 12 cm", "m2", "45.000", "23,24", ""),  # item under the heading's text
        riga("03 1.1.1.2", "", "spessore 25 cm + 20%", "m2", "", "", ""),  # "+ 20%" becomes "(Percentuale 20%)"
        riga("03 1.1.1.3", "", "con malta + 20,5%", "m2", "50.000", "25,82", ""),  # "+ 20,5%" stays
        riga("03 1.1.2", "", "Tramezzi", "", "1.500 a Lit 2.000", "", ""),  # a heading with a range of prices ...
        riga("03 1.1.3", "", "Intonaci", "", "", "", ""),          # ... written when this heading follows
        riga("03 1.1.3.1", "", "civile", "g", "3.000", "1,55", ""),  # unit "g" is written "gg"
        riga("03 1.1.3.2", "", "Oneri", "%", "", "5", ""),          # unit "%": the note, price from the euro column
        riga("riferimento codice originario: 3.4.5", "", "", ""),  # skipped
        riga("03 1.1.3.3", "", "tre campi"),                        # fewer than four fields: skipped
        riga("03 1.1.3.4", "X", "quattro campi", "m"),              # four fields: no price, price 0
        riga("03 1.1.3.5", "", "senza breve", "m", "100", "0,05"),  # six fields: the brief text reads as empty
        riga("03 1.2.1", "", "Tavolati", "m2", "1.500 a Lit 2.000", "", ""),  # a heading still pending at the end: written
    ],
    ("15_fognature.txt", "\n"): [                                   # LF line ends: read as they are
        riga("15 1", "", "FOGNATURE", "", "", "", ""),
        riga("15 1.1", "", "Tubi in PVC", "", "", "", ""),          # chapter 15: a heading whose text ...
        riga("", "", "serie pesante", "", "", "", ""),              # ... goes on in the next line
        riga("15 1.1.1", "", "diametro 110", "", "", "", ""),       # two dots under the group: its text grows
        riga("15 1.1.1.1", "", "con giunto \u00dd 110", "m", "9.000", "4,65", ""),  # item; the list's "Ý" is "Ø"
    ],
    ("22_strade.txt", "\r\n"): [
        riga("22 1", "", "OPERE STRADALI", "", "", "", ""),
        riga("22 2.1", "", "Pavimentazioni", "", "", "", ""),
        riga("22 2.1.12", "", "Conglomerato bituminoso", "m2", "10.000", "5,16", ""),  # listed: description only
        riga("22 2.1.16", "", "Binder", "", "", "", ""),            # not listed: a heading
        riga("22 2.1.16.1", "", "spessore 5 cm", "m2", "12.000", "6,20", ""),
    ],
}

if os.path.isdir(CARTELLA):
    shutil.rmtree(CARTELLA)
os.makedirs(CARTELLA)
for (nome, fine), righe in FILE.items():
    with open(os.path.join(CARTELLA, nome), "wb") as f:
        f.write(fine.join(righe).encode("cp1252") + fine.encode())
