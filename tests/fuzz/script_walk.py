#!/usr/bin/env python3
"""Random walks over ornik's menus and treatment screens, written as ornik scripts.

Usage: script_walk.py DATA_DIR SEED COUNT OUT_DIR

Writes COUNT scripts OUT_DIR/walk-<SEED>-<n>.script. Each starts at the title, reads real
and degenerate spectra from DATA_DIR (see scripts/fuzz_scripts.sh for what it holds), and
then wanders: the menus, the 16 treatment screens with every key of their tables, shifted
keys, numbers typed huge, negative, zero and garbage, clicks anywhere, saves into the start
directory and into directories that do not exist, the restore question,
re-entries, pictures and screen listings (some after the quit). The walk does not follow
what ornik shows: keys land wherever ornik is, which is the point.
"""
import random
import sys

# The files of DATA_DIR by the reading that takes them: (menu line, choice line, name).
EXPERIMENTAL = [("5", "gaas"), ("6", "gaas"), ("5", "const"), ("5", "one"), ("5", "rep"),
                ("5", "dec"), ("6", "huge"), ("5", "big"), ("5", "zero")]
# Reading menu choice -> extension (the file-type order of the reading menu).
TREATMENT = {1: "abs", 2: "log", 3: "eex", 4: "exk", 5: "tf1", 6: "tf2", 7: "tf3", 8: "ti1",
             9: "ti2", 10: "ti3", 11: "pha", 12: "amp", 13: "ene", 14: "fit"}
BASES = ["gaas", "const", "one", "two", "three", "rep", "dec", "huge", "zero", "big"]
SPECIAL = {1: "pha", 2: "amp", 3: "ene", 4: "abs"}

FKEYS = ["F%d" % i for i in range(1, 11)]
SFKEYS = ["S-F%d" % i for i in range(1, 11)]
MOVES = ["Enter", "Esc", "Tab", "Backspace", "Up", "Down", "Left", "Right", "PgUp", "PgDn",
         "Home", "End", "KP.", "Space", ".", "y", "n", "Y", "q", "0", "1", "9", "-"]
NUMBERS = ["0", "-0", "1", "-1", "2", "3", "10", "100", "1e30", "-1e30", "1e38", "3.4e39",
           "1e-30", "99999999", "-99999999", "2147483648", "0.0001", "abc", "1.2.3", "-",
           ".", "", "nan", "inf", "12345678901234567890", "11868.18", "-150", "-30", "30",
           "800", "0.03", "2.448", "4", "0.005", "1.55", "2.75"]


def number(r):
    c = r.random()
    if c < 0.5:
        return r.choice(NUMBERS)
    if c < 0.75:
        return "%.*f" % (r.randint(0, 4), r.uniform(-1000, 12000))
    return str(r.randint(-5, 20))


def path_for_save(r):
    c = r.random()
    if c < 0.7:
        return "./"
    if c < 0.85:
        return "./no/such/dir/"
    return "./" + "x" * r.randint(30, 200) + "/"


# The treatment choices that run directly on a spectrum of each stage of the chain (the
# walk keeps track of what it last read, not of what ornik did with it).
SCREENS = {"abs": [1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 17], "exk": [1, 2, 3, 4, 5, 12, 13],
           "tf": [1, 2, 5, 12, 14, 15], "late": [1, 2, 5, 12, 16]}
STAGE = {1: "abs", 2: "abs", 3: "exk", 4: "exk", 5: "tf", 6: "tf", 7: "tf", 8: "late",
         9: "late", 10: "late", 11: "late", 12: "late", 13: "late", 14: "late"}


class Walk:
    def __init__(self, r, data):
        self.r = r
        self.data = data.rstrip("/") + "/"
        self.out = []
        self.stage = None

    def emit(self, line):
        self.out.append(line)

    def key(self, name):
        self.emit("key " + name)

    def line(self, text):
        self.emit("line " + text)

    def answer(self):
        """A key for whatever question or notice may be up (the restore question takes a
        digit: 0 quit, 1 replace, 2 save first)."""
        c = self.r.choice(["y", "n", "Enter", "Esc", "Space", "y", "1", "2", "0"])
        if c in "012":
            self.line(c)
        else:
            self.key(c)

    def screen_action(self):
        r = self.r
        c = r.random()
        if c < 0.30:
            self.key(r.choice(FKEYS[:9]))
        elif c < 0.45:
            self.key(r.choice(SFKEYS))
        elif c < 0.60:
            for _ in range(r.randint(1, 6)):
                self.line(number(r))
        elif c < 0.70:
            self.key(r.choice(MOVES))
        elif c < 0.80:
            self.emit("click %s %d %d" % (r.choice(["left", "left", "right"]),
                                         r.randint(0, 639), r.randint(0, 479)))
        elif c < 0.85:
            self.emit("mouse %d %d" % (r.randint(0, 639), r.randint(0, 479)))
        elif c < 0.92:  # a save: the dialog's path and name, then a possible question
            self.key("F7")
            self.line(path_for_save(r))
            self.line(r.choice(["s%d" % r.randint(0, 3), "gaas", "x.y", "", "inf", "a" * 40]))
            self.answer()
        elif c < 0.96:
            self.emit("%s p%d" % (r.choice(["snap", "screen"]), r.randint(0, 9)))
        else:
            self.type_garbage()

    def type_garbage(self):
        r = self.r
        self.emit("type " + "".join(r.choice("0123456789.-eE+ abcxyz/") for _ in range(r.randint(1, 30))))

    def read_something(self):
        r = self.r
        self.line("2")  # file menu
        c = r.random()
        if c < 0.35:
            self.line("1")  # experimental
            if r.random() < 0.25:  # pixel files
                n = r.randint(1, 4)
                self.line(str(n))
                self.line(self.data)
                for i in range(n):
                    self.line(str(r.choice([1, 2, 3, 4, 1, 2, 7])))
                self.line(r.choice(["pixlog", "", "p"]))
                self.stage = "abs"
            else:
                choice, name = r.choice(EXPERIMENTAL)
                self.line(choice)
                self.line(self.data)
                self.line(name)
                self.stage = "abs"
        elif c < 0.85:
            kind = r.choice(["2", "2", "2", "3"])  # treatment or comparison
            self.line(kind)
            choice = r.randint(1, 14)
            self.line(str(choice))
            self.line(self.data if r.random() < 0.95 else "./")
            self.line(r.choice(BASES + ["gaas"] * 4))
            if kind == "2":
                self.stage = STAGE[choice]
        else:
            self.line("4")  # special
            choice = r.randint(1, 4)
            self.line(str(choice))
            self.line(self.data)
            self.line(r.choice(["gaas", "gaas_feff", "gaas_feff", "const", "one", "huge"]))
        for _ in range(r.randint(0, 2)):
            self.answer()
        if r.random() < 0.3:  # view, history or values of what was read
            self.line(r.choice(["5", "7", "9", "6", "8", "10"]))
            for _ in range(r.randint(0, 6)):
                self.screen_action()
            self.key(r.choice(["F10", "Esc"]))
        self.key("Esc")

    def treatment(self):
        r = self.r
        self.line("3")
        if self.stage is not None and r.random() < 0.8:
            self.line(str(r.choice(SCREENS[self.stage])))
        else:
            self.line(str(r.randint(1, 17) if r.random() < 0.97 else r.randint(18, 99)))
        if r.random() < 0.3:  # the restore question, or a notice
            self.answer()
        for _ in range(r.randint(1, 25)):
            if r.random() < 0.15:  # F8 and a parameter box filled
                self.key("F8")
                for _ in range(r.randint(1, 8)):
                    self.line(number(r))
            else:
                self.screen_action()
        if r.random() < 0.4:
            self.key("F4")  # accept
        self.key("F10")
        if r.random() < 0.5:
            self.key("F10")
        if r.random() < 0.3:  # re-entry into another screen from the treatment menu
            self.line(str(r.randint(1, 17)))
            for _ in range(r.randint(1, 8)):
                self.screen_action()
            self.key("F10")
        self.line("0")

    def system(self):
        r = self.r
        self.line("1")
        self.line(str(r.randint(0, 6)))
        for _ in range(r.randint(0, 5)):
            c = r.random()
            if c < 0.5:
                self.line(number(r))
            else:
                self.key(r.choice(MOVES))
        self.key("Esc")
        self.key("Esc")

    def build(self):
        r = self.r
        self.key("Space")
        self.read_something()
        for _ in range(r.randint(1, 12)):
            c = r.random()
            if c < 0.30:
                self.read_something()
            elif c < 0.85:
                self.treatment()
            elif c < 0.92:
                self.system()
            else:
                for _ in range(r.randint(1, 5)):
                    self.screen_action()
        # leave ornik from wherever the walk is, then perhaps a few lines after the quit
        if r.random() < 0.8:
            for _ in range(3):
                self.key("F10")
                self.key("Esc")
            self.line("0")
            self.key("Esc")
            self.key("y")
            self.key("Enter")
        for _ in range(r.choice([0, 0, 0, 1, 2])):
            self.emit("%s end%d" % (r.choice(["snap", "screen"]), r.randint(0, 3)))
        return "\n".join(self.out) + "\n"


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    data, seed, count, out = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    for n in range(count):
        r = random.Random(seed * 1000003 + n)
        with open("%s/walk-%d-%d.script" % (out, seed, n), "w") as f:
            f.write(Walk(r, data).build())


if __name__ == "__main__":
    main()
