#!/usr/bin/env python3
"""Writes the help files of each edition from the plain-text sources here.

    python3 Resources/sorgenti/genera_help.py [LANG ...]

For each LANG (IT, FR, EN, ES, PTB; all when none is given) it reads
LANG.txt and writes Resources/LANG/Tarivox.LANG.rtf (the help of a start by
the user) and Resources/LANG/TarivoxProgramma.LANG.rtf (the help of a start by
the estimating product, which adds the lines marked "!").

Source lines: "= title" opens the general block, "@ caption" the block of a
procedure (the exact caption of its tree node), "Label:: text" writes the
label in bold, "!" marks a line of the second file only, "#" a comment; a
blank line separates paragraphs (every line is a paragraph of its own).

The program cuts a block out of the file by its marker and removes the
file's line breaks, so the files follow three rules: the general block comes
first; every line that ends in a control word ends in a blank after it; a
caption that begins another caption comes before it.
"""
import os
import sys

LINGUE = ["IT", "FR", "EN", "ES", "PTB"]
QUI = os.path.dirname(os.path.abspath(__file__))
RISORSE = os.path.dirname(QUI)


def rtf_testo(s):
    out = []
    for ch in s:
        if ch in "\\{}":
            out.append("\\" + ch)
        elif ord(ch) < 128:
            out.append(ch)
        else:
            b = ch.encode("cp1252")  # a text outside the code page is an error
            out.append("\\'%02x" % b[0])
    return "".join(out)


def paragrafo(riga):
    riga = riga.strip()
    if "::" in riga:
        etichetta, resto = riga.split("::", 1)
        return "\\pard\\plain\\f1\\fs20\\sa120 {\\b " + rtf_testo(etichetta.strip() + ":") + "} " + \
            rtf_testo(resto.strip()) + "\\par "
    return "\\pard\\plain\\f1\\fs20\\sa120 " + rtf_testo(riga) + "\\par "


def leggi(lingua):
    blocchi = []  # (kind, title, lines)
    with open(os.path.join(QUI, lingua + ".txt"), encoding="utf-8") as f:
        for riga in f:
            riga = riga.rstrip("\n")
            if riga.startswith("#"):
                continue
            if riga.startswith("= "):
                blocchi.append(("generale", riga[2:].strip(), []))
            elif riga.startswith("@ "):
                # The caption is kept exactly, a trailing blank included.
                blocchi.append(("procedura", riga[2:], []))
            elif riga.strip():
                if not blocchi:
                    sys.exit("%s: text before the first block" % lingua)
                blocchi[-1][2].append(riga)
    return blocchi


def controlla(lingua, blocchi):
    if not blocchi or blocchi[0][0] != "generale":
        sys.exit("%s: the general block must come first" % lingua)
    didascalie = [b[1] for b in blocchi if b[0] == "procedura"]
    if len(set(didascalie)) != len(didascalie):
        sys.exit("%s: a caption has two blocks" % lingua)
    for i, a in enumerate(didascalie):
        for b in didascalie[:i]:
            if a != b and b.startswith(a):
                sys.exit("%s: %r begins %r and must come before it" % (lingua, a, b))


def scrivi(lingua, blocchi, programma):
    righe = [
        "{\\rtf1\\ansi\\ansicpg1252\\deff1\\deflang1040"
        "{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}{\\f1\\fswiss\\fcharset0 Arial;}}"
        "{\\colortbl ;\\red0\\green0\\blue0;}",
    ]
    for tipo, titolo, testo in blocchi:
        if tipo == "generale":
            fine_titolo = "\\fs24\\par " if lingua == "PTB" else "\\par "
            righe.append("\\pard\\plain\\f1\\fs28\\b\\qc\\sa200 " + rtf_testo(titolo) + fine_titolo)
        else:
            righe.append("\\pard\\plain\\f1\\fs28\\b\\sb240\\sa120 PROCEDURA:" + rtf_testo(titolo) + "\\b0\\par ")
        for riga in testo:
            if riga.startswith("!"):
                if programma:
                    righe.append(paragrafo(riga[1:]))
            else:
                righe.append(paragrafo(riga))
    righe.append("}")
    nome = ("TarivoxProgramma." if programma else "Tarivox.") + lingua + ".rtf"
    cartella = os.path.join(RISORSE, lingua)
    os.makedirs(cartella, exist_ok=True)
    with open(os.path.join(cartella, nome), "wb") as f:
        f.write("\r\n".join(righe).encode("ascii") + b"\r\n")


def main():
    for lingua in sys.argv[1:] or LINGUE:
        if lingua not in LINGUE:
            sys.exit("unknown edition: " + lingua)
        if not os.path.exists(os.path.join(QUI, lingua + ".txt")):
            continue
        blocchi = leggi(lingua)
        controlla(lingua, blocchi)
        scrivi(lingua, blocchi, False)
        scrivi(lingua, blocchi, True)


if __name__ == "__main__":
    main()
