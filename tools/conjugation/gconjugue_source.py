#!/usr/bin/env python3
"""Writes the qwcbuild source text of the Portuguese conjugation file from Debian's gconjugue data
(paradigms_and_verbs: paradigms already written "stem:ending", each followed by the verbs that
follow it).

    gconjugue_source.py <paradigms_and_verbs> <output.txt>

Each paradigm becomes a verb class with its ending as property 27. A paradigm that gives only some
tenses continues the paradigm before it (cont:er takes continha from t:er's inha), then the
regular paradigm of its conjugation (-ar, -er, -ir), with the endings made relative to its own. A person whose ending is empty is left out (defective verbs). Verbs listed after the
data's "000000000:" marker have no paradigm of their own and take the one whose ending is the
longest ending of their infinitive. A verb written "salvar:salvo" has a second participle, which
the file stores as the verb's own participle variants. The auxiliary of the compound tenses is
"ter", stored as class 17 of whole words.
"""

import sys

# Tense codes by the data's tense labels; FN (nominal forms) gives 73, 79 and 74.
SIMPLE = {"PI": 80, "FI": 81, "II": 83, "EI": 84, "MI": 87, "TI": 88, "PS": 90, "IS": 91,
          "FS": 95, "IP": 96, "IA": 98}
COMPOUNDS = {82: 81, 85: 80, 86: 83, 89: 88, 92: 91, 93: 90, 94: 95, 97: 96}
IMPERATIVE_PERSONS = [38, 39, 40, 41, 42]
AUXILIARY_CLASS = 17
# The paradigms that verbs without one of their own may follow: the regular conjugations and the
# families whose spelling changes are regular (c/qu, g/gu, ç/c, -ear, -oar, -uir ...).
LOOSE_VERB_MODELS = {"cantar", "comunicar", "passear", "chegar", "vender", "conhecer", "partir", "abraçar",
                     "magoar", "atribuir", "afligir", "propor", "cair", "proteger", "traduzir", "ruir",
                     "extinguir", "erguer"}
# Verbs whose ending alone points to the wrong family: -zir after a consonant is regular (franze),
# only -uzir follows traduzir (traduz).
LOOSE_VERB_CHOICES = {"franzir": "partir", "esparzir": "partir", "desparzir": "partir"}
AUXILIARY_VERB = "ter"

PERSONS = ["eu", "tu", "ele/ela", "nós", "vós", "eles/elas"]
TENSES = ["infinitivo", "particípio", "", "", "", "", "gerúndio", "presente do indicativo",
          "futuro do presente", "futuro do presente composto", "pretérito imperfeito do indicativo",
          "pretérito perfeito do indicativo", "pretérito perfeito composto do indicativo",
          "pretérito mais-que-perfeito composto do indicativo", "pretérito mais-que-perfeito do indicativo",
          "futuro do pretérito", "futuro do pretérito composto", "presente do subjuntivo",
          "pretérito imperfeito do subjuntivo", "pretérito mais-que-perfeito do subjuntivo",
          "pretérito perfeito do subjuntivo", "futuro composto do subjuntivo", "futuro do subjuntivo",
          "infinitivo pessoal", "infinitivo pessoal composto", "imperativo"]


def quote(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def fail(message):
    sys.stderr.write("gconjugue_source: " + message + "\n")
    sys.exit(1)


class Paradigm:
    def __init__(self, stem, ending):
        self.stem = stem
        self.ending = ending
        self.tenses = {}  # tense -> [(person, ending)]
        self.verbs = []
        self.model = [stem + ending]

    def add_line(self, label, fields):
        if label == "FN":
            for tense, value in zip((73, 79, 74), fields):
                if value:
                    self.tenses[tense] = [(37, value)]
        elif label in SIMPLE:
            persons = IMPERATIVE_PERSONS if label == "IA" else list(range(37, 43))
            entries = [(p, v) for p, v in zip(persons, fields) if v]
            if entries:
                self.tenses[SIMPLE[label]] = entries
        # IN (the negative imperative) has no tense of its own.

    def can_fill_from(self, other):
        return self.ending.endswith(other.ending) or other.ending.endswith(self.ending)

    def fill_from(self, other):
        """Missing tenses from another paradigm, its endings made relative to this one's: d:ar
        takes dava from est:ar's ava, and a paradigm in -udar would take udava from one in -ar."""
        for tense, entries in other.tenses.items():
            if tense in self.tenses:
                continue
            filled = []
            for p, e in entries:
                if self.ending.endswith(other.ending):
                    filled.append((p, self.ending[: len(self.ending) - len(other.ending)] + e))
                else:
                    extra = other.ending[: len(other.ending) - len(self.ending)]
                    if not e.startswith(extra):
                        break  # this tense changes the stem: it is not this paradigm's to take
                    filled.append((p, e[len(extra):]))
            else:
                self.tenses[tense] = filled

    def forms(self, tense, person):
        return [self.stem + e for p, e in self.tenses.get(tense, []) if p == person]


def read(path):
    paradigms = []
    loose = []  # verbs without a paradigm
    current = None
    after_marker = False
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            if line.startswith("paradigma:"):
                # The model verb may name a second participle: "paradigma:fr:igir:frito".
                fields = line.split(":")
                current = Paradigm(fields[1], fields[2])
                current.model = [fields[1] + fields[2]] + fields[3:]
                paradigms.append(current)
                continue
            if line.startswith("000000000"):
                after_marker = True
                current = None
                continue
            label, _, rest = line.partition(":")
            if len(label) == 2 and label.isupper() and current is not None and not current.verbs:
                current.add_line(label, rest.split(":"))
                continue
            verb = line.split(":")
            if after_marker:
                loose.append(verb)
            elif current is not None:
                current.verbs.append(verb)
    return paradigms, loose


def main():
    if len(sys.argv) != 3:
        sys.stderr.write("usage: gconjugue_source.py <paradigms_and_verbs> <output.txt>\n")
        return 2
    paradigms, loose = read(sys.argv[1])
    regular = {}
    for p in paradigms:
        if p.ending in ("ar", "er", "ir") and p.ending not in regular:
            regular[p.ending] = p
    # A paradigm that gives only some tenses continues the one before it (cont:er after t:er, d:ar
    # after est:ar); the regular paradigm of its conjugation fills what is still missing.
    previous = None
    for p in paradigms:
        if previous is not None and p.can_fill_from(previous):
            p.fill_from(previous)
        group = p.ending[-2:]
        if group in regular and p is not regular[group]:
            p.fill_from(regular[group])
        previous = p

    # Among the regular paradigms and their spelling-change families, the one whose ending is the
    # longest ending of the infinitive (arriscar follows comuni:car, coser vend:er, not :ser); on
    # a tie the one whose model verb ends most like it (distinguir follows extinguir, not
    # atribuir), then the earliest.
    def length(p, verb):
        if p.stem + p.ending not in LOOSE_VERB_MODELS or not verb.endswith(p.ending):
            return (-1, 0)
        model = p.stem + p.ending
        shared = 0
        while shared < min(len(model), len(verb)) and model[-1 - shared] == verb[-1 - shared]:
            shared += 1
        return (len(p.ending), shared)

    for verb in loose:
        chosen = LOOSE_VERB_CHOICES.get(verb[0])
        best = next((p for p in paradigms if p.stem + p.ending == chosen), None)
        for p in paradigms if best is None else []:
            if length(p, verb[0])[0] >= 0 and (best is None or length(p, verb[0]) > length(best, verb[0])):
                best = p
        if best is None:
            fail("no paradigm conjugates " + verb[0])
        best.verbs.append(verb)

    out = ["# Generated by tools/conjugation/gconjugue_source.py from Debian's gconjugue data: do not edit.",
           "language po"]
    out += ["person %d %s" % (37 + i, quote(n)) for i, n in enumerate(PERSONS)]
    out += ["tense %d %s" % (73 + i, quote(n)) for i, n in enumerate(TENSES)]

    # The auxiliary: whole words of "ter" in the tenses the compound tenses are built on.
    auxiliary = next((p for p in paradigms if p.stem + p.ending == AUXILIARY_VERB or [AUXILIARY_VERB] in p.verbs), None)
    if auxiliary is None:
        fail("the data lacks the verb " + AUXILIARY_VERB)
    out.append("class %d" % AUXILIARY_CLASS)
    for tense in sorted(set(COMPOUNDS.values())):
        for person in range(37, 43):
            forms = auxiliary.forms(tense, person)
            if forms:
                out.append("  ending %d %d %s" % (tense, person, quote(",".join(forms))))

    class_id = 0
    seen = set()
    for p in paradigms:
        class_id += 1
        if class_id == AUXILIARY_CLASS:
            class_id += 1
        if class_id > 255:
            fail("more paradigms than a file can hold")
        out.append("class %d" % class_id)
        out.append("  property 27 " + quote(p.ending))
        for tense in sorted(set(p.tenses) | set(COMPOUNDS)):
            if tense in COMPOUNDS:
                entries = [(person, "") for person, _ in p.tenses.get(COMPOUNDS[tense], [])]
            else:
                entries = p.tenses[tense]
            for person, ending in entries:
                out.append("  ending %d %d %s" % (tense, person, quote(ending)))
        for verb in [p.model] + p.verbs:
            infinitive = verb[0]
            if infinitive in seen:
                continue
            seen.add(infinitive)
            if not infinitive.endswith(p.ending):
                fail("%s does not end in %s" % (infinitive, p.ending))
            out.append("verb %d %s" % (class_id, quote(infinitive)))
            if len(verb) > 1 and 74 in p.tenses:
                # A second participle after the regular one.
                regular_participle = infinitive[: len(infinitive) - len(p.ending)] + p.tenses[74][0][1]
                out.append("  form 74 " + quote(",".join([regular_participle] + verb[1:])))
    out += stemming_lines()
    with open(sys.argv[2], "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")
    return 0


def stemming_lines():
    """Noun plurals for the stemmer (segment 6): form type 4 (plural), part of speech 2 (noun, as
    the dictionary modules number it), gender 12. casas, canções, pães, animais, papéis, flores,
    vozes, homens."""
    rules = [("-s", ""), ("-ões", "-ão"), ("-ães", "-ão"), ("-ais", "-al"), ("-éis", "-el"),
             ("-res", "-r"), ("-zes", "-z"), ("-ns", "-m")]
    return ["stemming 4 %s 2 n. %s 12" % (quote(form), quote(root)) for form, root in rules]


if __name__ == "__main__":
    sys.exit(main())
