#!/usr/bin/python3
"""Writes the folder umbria/ read by the Umbria reader and driver tests:
chapter files "CA*" of tagged lines, in Windows-1252 with CR LF line ends.
Each line below is listed with the rule it exercises. Run it again only when
a fixture must change; the outputs are committed."""
import os
import shutil

QUI = os.path.dirname(os.path.abspath(__file__))
CARTELLA = os.path.join(QUI, "umbria")

FILE = {
    "CA01.txt": [
        "# Elenco prezzi regionale",                # a comment: skipped
        "@V 4",                                     # code "4" -> "04": a super-chapter, written as an item too
        "OPERE EDILI",                              # its description
        "",                                         # an empty line: skipped
        "@V 4.1.",                                  # final "." dropped; "04.01": a chapter, written as an item too
        "MURATURE",
        "@V   1.2.3   m2   12.500",                 # runs of blanks are one separator; "." of thousands removed
        "Muratura³Muratura in mattoni pieni",       # "³": short text before it, long text after it
        "@G 1.2.3.4",                               # three points, no price, no "-": a group, not written
        "Intonaco civile",                          # the group's text heads the sub-items below
        "@S 1.2.3.4.1 m2 850",                      # four points and a price: a sub-item
        "su pareti interne",
        "@S 1.2.3.4.2 m2",                          # four points, no price: kind and code of the line before
        "su soffitti",
        "@S 1.2.3.5 -a",                            # three points, "-" before the last character: a sub-item
        "con rete porta intonaco",
        "@V 1.2.4 kg 1.000",                        # an item: the group's text heads nothing any more
        "Ferro tondo",
        "@V 1.2.5 t 2.000",                         # a tagged line ending the file: a record of its own
    ],
    "ca02.txt": [                                   # the mask matches letters in any case
        "premessa al capitolo",                     # before any tag: no record
        "@V 5 - 10",                                # "05": a second super-chapter
        "OPERE STRADALI",
        "@V 5.1 m 250",
        "Cordoli in calcestruzzo",
        "prefabbricato",                            # the file's last line: ends the description, written
    ],
    "leggimi.txt": [                                # not a chapter file: never read
        "@V 9 m 1",
        "Da non leggere",
    ],
}


def main():
    shutil.rmtree(CARTELLA, ignore_errors=True)
    os.makedirs(CARTELLA)
    for nome, righe in FILE.items():
        with open(os.path.join(CARTELLA, nome), "wb") as f:
            f.write("".join(r + "\r\n" for r in righe).encode("cp1252"))


if __name__ == "__main__":
    main()
