#!/usr/bin/env python3
"""Derives the game's word list from the SCOWL word lists.

    python3 derive.py words [SCOWL_DIR]       writes words.txt beside this script
    python3 derive.py candidates [SCOWL_DIR]  prints master-word candidates

SCOWL_DIR is where the SCOWL lists are installed (the Debian package
"scowl" puts them in /usr/share/dict/scowl). The dictionary takes the
english and american lists of sizes 10 to 50: words of 3 to 8 lower-case
ASCII letters only, so proper names and abbreviations (capitalised),
contractions and possessives (apostrophes) and accented words drop out.
The words of blocklist.txt are then removed, and the rest written in
capitals, one a line, in byte order.

The candidates are master words for masterwords.txt, which is reviewed by
hand: words of 6 to 8 letters from sizes up to 35, not an inflected form of
another word of the list, with 20 to 160 possible words. They print as
"WORD COUNT", longest words first.
"""
import os
import sys
from collections import Counter

HERE = os.path.dirname(os.path.abspath(__file__))
SIZES = (10, 20, 35, 40, 50)
COMMON = (10, 20, 35)


def scowl_words(folder, sizes):
    words = set()
    for size in sizes:
        for variety in ("english", "american"):
            path = os.path.join(folder, "%s-words.%d" % (variety, size))
            with open(path, "rb") as f:
                for raw in f:
                    w = raw.strip()
                    if 3 <= len(w) <= 8 and all(97 <= c <= 122 for c in w):
                        words.add(w.decode("ascii").upper())
    return words


def blocklist():
    with open(os.path.join(HERE, "blocklist.txt"), encoding="ascii") as f:
        return {l.strip() for l in f if l.strip() and not l.startswith("#")}


def mask(word):
    m = 0
    for c in word:
        m |= 1 << (ord(c) - 65)
    return m


def possible(master, words, masks):
    """Every word other than master using each of its letters at most as often."""
    have = Counter(master)
    m = mask(master)
    return [w for w in words
            if masks[w] & ~m == 0 and len(w) <= len(master) and w != master
            and not Counter(w) - have]


def inflected(w, words):
    """True when w looks like a plural, past, -ing or comparative form."""
    def has(stem):
        return stem in words and len(stem) >= 3
    if w.endswith("S") and not w.endswith("SS"):
        return True
    for end in ("ED", "ING", "ER", "EST"):
        if w.endswith(end):
            stem = w[: -len(end)]
            if (has(stem) or has(stem + "E") or
                    (len(stem) > 1 and stem[-1] == stem[-2] and has(stem[:-1])) or
                    (stem.endswith("I") and has(stem[:-1] + "Y"))):
                return True
    return False


def main():
    mode = sys.argv[1] if len(sys.argv) > 1 else "words"
    folder = sys.argv[2] if len(sys.argv) > 2 else "/usr/share/dict/scowl"
    words = scowl_words(folder, SIZES) - blocklist()
    if mode == "words":
        with open(os.path.join(HERE, "words.txt"), "w", encoding="ascii", newline="\n") as f:
            for w in sorted(words):
                f.write(w + "\n")
        print("%d words" % len(words))
    elif mode == "candidates":
        common = scowl_words(folder, COMMON) & words
        masks = {w: mask(w) for w in words}
        found = []
        for m in common:
            if 6 <= len(m) <= 8 and not inflected(m, words):
                n = len(possible(m, words, masks))
                if 20 <= n <= 160:
                    found.append((-len(m), m, n))
        for _, m, n in sorted(found):
            print(m, n)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
