#!/usr/bin/python3
"""Writes bolzano.fxt, the tagged text of the Bolzano reader tests: DOS code
page (850), CR LF line ends. Each line is listed with the rule it exercises.
Run it from anywhere; the output lands beside it and is committed.
"""
import os

QUI = os.path.dirname(os.path.abspath(__file__))

RIGHE = [
    ("Elenco prezzi 2002", "before the first heading: skipped"),
    ("@@01", "super-chapter (code of 2)"),
    ("ERDARBEITEN", "German title"),
    ("@;", "the Italian part follows"),
    ("SCAVI", "Italian title; no description: the titles are the long text"),
    ("@@01.01", "chapter (code of 5)"),
    ("Aushub", "German title"),
    ("@C", "German description block"),
    ("Aushub mit Maschinen", ""),
    ("@;", "ends the block; Italian first: the German description waits for the end"),
    ("Scavo", "Italian title"),
    ("@C", "Italian description block"),
    ("Scavo con mezzi meccanici", ""),
    ("@@01.01.01", "sub-chapter (code of 8), titles only"),
    ("Offener Aushub", ""),
    ("@;", ""),
    ("Scavo aperto", ""),
    ("@#01/S/L", "item of the sub-chapter: code 01.01.01.01, columns S and L"),
    ("Beton", "S, German"),
    ("@", "ends S"),
    ("Beton C25", "L, German"),
    ("@;", "ends L: the Italian pass follows"),
    ("Cls", "S, Italian"),
    ("@", ""),
    ("Calcestruzzo C25 di qualit\u00e0", "L, Italian (a in the DOS code page)"),
    ("@Um3;m3", "unit line: German;Italian"),
    ("@P1.234;", "price line: dots and semicolons go"),
    ("@$05. Gruppo.", "group header; its code takes characters 3-4 of the line after its texts"),
    ("Kies", ""),
    ("@;", ""),
    ("Ghiaia", ""),
    ("@$0501/L", "item of the group: code 01.01.01.05 + 01"),
    ("gewaschen", ""),
    ("@;", ""),
    ("lavata", ""),
    ("@U%;%,x.", "percent unit (the last character and the part after ',' go)"),
    ("@P5", "price 5: becomes the percentage"),
    ("@@123", "a code of 3 characters: no heading"),
    ("Titel", "skipped with it"),
]

with open(os.path.join(QUI, "bolzano.fxt"), "wb") as f:
    f.write(("\r\n".join(r for r, _ in RIGHE) + "\r\n").encode("cp850"))
