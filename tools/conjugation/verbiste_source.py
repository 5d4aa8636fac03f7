#!/usr/bin/env python3
"""Writes the qwcbuild source text of the French or Italian conjugation file from Debian's
verbiste data (conjugation-<lang>.xml templates, verbs-<lang>.xml verbs).

    verbiste_source.py fr|it <verbiste data folder> <output.txt>

A template "aim:er" becomes a verb class whose infinitive ending (property 27) is "er" and whose
endings are the template's endings; the variants of one person are joined by commas, and a person
whose <p> is empty is left out. Each class also lists the compound tenses, with empty endings for
the persons of the simple tense their auxiliary is conjugated in, so that the conjugation dialog
offers them. The auxiliaries (French avoir and être, Italian avere and essere) become classes of
whole words. The data marks neither auxiliaries nor reflexive verbs: the hand lists below add them.
Known typos of the Italian data are mended by a reviewed patch list; every patch must still find
the text it replaces, so a changed data release stops the build instead of being patched wrongly.
"""

import sys
import xml.etree.ElementTree as ET

# ---- Tense codes ----

FRENCH_TENSES = {
    ("infinitive", "infinitive-present"): 73,
    ("participle", "past-participle"): 74,
    ("participle", "present-participle"): 79,
    ("indicative", "present"): 80,
    ("indicative", "future"): 81,
    ("indicative", "imperfect"): 83,
    ("indicative", "simple-past"): 86,
    ("conditional", "present"): 88,
    ("subjunctive", "present"): 90,
    ("subjunctive", "imperfect"): 92,
    ("imperative", "imperative-present"): 94,
}
FRENCH_COMPOUNDS = {82: 81, 84: 80, 85: 83, 87: 86, 89: 88, 91: 90, 93: 92}
FRENCH_IMPERATIVE_PERSONS = [38, 40, 41]

ITALIAN_TENSES = {
    ("infinitive", "infinitive-present"): 73,
    ("participle", "past-participle"): 74,
    ("gerund", "present-gerund"): 79,
    ("participle", "present-participle"): 80,
    ("indicative", "present"): 81,
    ("indicative", "imperfect"): 82,
    ("indicative", "simple-past"): 84,
    ("indicative", "future"): 86,
    ("conditional", "present"): 89,
    ("subjunctive", "present"): 91,
    ("subjunctive", "imperfect"): 92,
    ("imperative", "imperative-present"): 95,
}
ITALIAN_COMPOUNDS = {83: 82, 85: 81, 87: 84, 88: 86, 90: 89, 93: 91, 94: 92}
ITALIAN_IMPERATIVE_PERSONS = [38, 39, 40, 41, 42]

FRENCH_NAMES = {
    "persons": ["je", "tu", "il/elle", "nous", "vous", "ils/elles"],
    "tenses": ["infinitif", "participe passé", "", "", "", "", "participe présent", "présent",
               "futur simple", "futur antérieur", "imparfait", "passé composé", "plus-que-parfait",
               "passé simple", "passé antérieur", "conditionnel présent", "conditionnel passé",
               "subjonctif présent", "subjonctif passé", "subjonctif imparfait",
               "subjonctif plus-que-parfait", "impératif"],
}
ITALIAN_NAMES = {
    "persons": ["io", "tu", "lui/lei", "noi", "voi", "loro"],
    "tenses": ["infinito", "participio passato", "", "", "", "", "gerundio", "participio presente",
               "presente", "imperfetto", "trapassato prossimo", "passato remoto", "passato prossimo",
               "futuro semplice", "trapassato remoto", "futuro anteriore", "condizionale presente",
               "condizionale passato", "congiuntivo presente", "congiuntivo imperfetto",
               "congiuntivo passato", "congiuntivo trapassato", "imperativo"],
}

# ---- Hand lists ----

# French: 34 auxiliary être, 35 être or avoir, 24 reflexive (essentially pronominal verbs, which
# take être).
FRENCH_ETRE = """aller arriver advenir décéder devenir échoir entrer intervenir mourir naître partir
    parvenir provenir redevenir renaître repartir rester revenir survenir tomber retomber venir""".split()
FRENCH_ETRE_AVOIR = """monter descendre passer sortir rentrer retourner remonter redescendre ressortir
    repasser apparaître accourir demeurer disparaître convenir résulter""".split()
FRENCH_REFLEXIVE = """évanouir enfuir souvenir absenter abstenir écrier emparer méfier moquer repentir
    envoler efforcer évader exclamer désister agenouiller écrouler ingénier obstiner blottir
    accroupir évertuer raviser suicider""".split()

# Italian: 32 auxiliary essere, 33 avere or essere.
ITALIAN_ESSERE = """andare arrivare venire partire entrare uscire tornare ritornare restare stare essere
    diventare divenire cadere apparire comparire scomparire riuscire accadere
    avvenire piacere costare sembrare provenire svenire arrabbiare addormentare alzare annoiare
    divertire scadere""".split()
ITALIAN_AVERE_ESSERE = """correre passare cominciare finire vivere cambiare continuare saltare volare
    iniziare mancare""".split()

# Italian typos: (template, tense element path, person index) -> (as published, mended).
ITALIAN_PATCHES = {
    (":avere", ("indicative", "simple-past"), 5): ("eberro", "ebbero"),
    (":essere", ("indicative", "simple-past"), 2): ("fue", "fu"),
    (":essere", ("subjunctive", "imperfect"), 5): ("foessero", "fossero"),
    (":essere", ("imperative", "imperative-present"), 4): ("sano", "siano"),
    ("t:enere", ("indicative", "simple-past"), 5): ("ennro", "ennero"),
    ("tra:rre", ("conditional", "present"), 0): ("erei", "rrei"),
    ("tra:rre", ("imperative", "imperative-present"), 4): ("ggno", "ggano"),
}
ITALIAN_VERB_PATCHES = {"accetare": "accettare"}
# Verbs listed twice: the template that conjugates them (the others keep their first).
ITALIAN_CHOSEN_TEMPLATES = {"annoiare": "stud:iare"}


def quote(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def fail(message):
    sys.stderr.write("verbiste_source: " + message + "\n")
    sys.exit(1)


class Template:
    def __init__(self, element, tenses, imperative_persons, patches):
        self.name = element.get("name")
        self.stem, self.ending = self.name.split(":")
        # tense -> [(person, [variants])], persons with no variant left out.
        self.tenses = {}
        for path, tense in tenses.items():
            node = element.find(path[0] + "/" + path[1])
            if node is None:
                continue
            entries = []
            for index, p in enumerate(node.findall("p")):
                # An <i> that is there but empty is a form: the bare stem (il bat). A <p> without
                # any <i> is a person the verb does not have.
                variants = [(i.text or "").strip() for i in p.findall("i")]
                patch = patches.get((self.name, path, index))
                if patch:
                    if variants != [patch[0]]:
                        fail("patch for %s %s %d no longer matches %r" % (self.name, path, index, variants))
                    variants = [patch[1]]
                if variants:
                    entries.append((index, variants))
            self.tenses[tense] = self.persons_of(tense, entries, imperative_persons, path)

    @staticmethod
    def persons_of(tense, entries, imperative_persons, path):
        if path == ("participle", "past-participle"):
            # Four variants of one non-finite form, masculine singular first.
            variants = [v for _, vs in entries for v in vs]
            return [(37, variants)] if variants else []
        if path[0] in ("infinitive", "gerund") or path == ("participle", "present-participle"):
            return [(37, entries[0][1])] if entries else []
        if path[0] == "imperative":
            return [(imperative_persons[i], vs) for i, vs in entries if i < len(imperative_persons)]
        return [(37 + i, vs) for i, vs in entries if i < 6]

    def forms(self, tense, person):
        for p, variants in self.tenses.get(tense, []):
            if p == person:
                return [self.stem + v for v in variants]
        return []


def class_lines(class_id, template, compounds):
    lines = ["class %d" % class_id, "  property 27 " + quote(template.ending)]
    for tense in sorted(set(template.tenses) | set(compounds)):
        if tense in compounds:
            persons = [p for p, _ in template.tenses.get(compounds[tense], [])]
            entries = [(p, "") for p in persons]
        else:
            entries = [(p, ",".join(vs)) for p, vs in template.tenses[tense]]
        for person, ending in entries:
            lines.append("  ending %d %d %s" % (tense, person, quote(ending)))
    return lines


def auxiliary_lines(class_id, template, aux_tenses):
    """A class of whole words: the auxiliary's forms in the tenses compound tenses are built on."""
    lines = ["class %d" % class_id]
    for tense in sorted(aux_tenses):
        for person in range(37, 43):
            forms = template.forms(tense, person)
            if forms:
                lines.append("  ending %d %d %s" % (tense, person, quote(",".join(forms))))
    return lines


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("fr", "it"):
        sys.stderr.write("usage: verbiste_source.py fr|it <verbiste folder> <output.txt>\n")
        return 2
    lang, folder, output = sys.argv[1:]
    french = lang == "fr"
    tenses = FRENCH_TENSES if french else ITALIAN_TENSES
    compounds = FRENCH_COMPOUNDS if french else ITALIAN_COMPOUNDS
    imperative = FRENCH_IMPERATIVE_PERSONS if french else ITALIAN_IMPERATIVE_PERSONS
    names = FRENCH_NAMES if french else ITALIAN_NAMES
    patches = {} if french else ITALIAN_PATCHES

    root = ET.parse("%s/conjugation-%s.xml" % (folder, lang)).getroot()
    templates = [Template(t, tenses, imperative, patches) for t in root.findall("template")]
    by_name = {t.name: t for t in templates}
    if len(by_name) != len(templates):
        fail("two templates share a name")

    # Auxiliary classes first; template classes take the other IDs in file order.
    if french:
        auxiliaries = {1: ":avoir", 2: ":être"}
    else:
        auxiliaries = {23: ":avere", 12: ":essere"}
    class_ids = {}
    next_id = 1
    for t in templates:
        while next_id in auxiliaries:
            next_id += 1
        class_ids[t.name] = next_id
        next_id += 1
    if next_id > 256:
        fail("more classes than a file can hold")

    out = ["# Generated by tools/conjugation/verbiste_source.py from Debian's verbiste data: do not edit.",
           "language " + lang]
    for i, name in enumerate(names["persons"]):
        out.append("person %d %s" % (37 + i, quote(name)))
    for i, name in enumerate(names["tenses"]):
        out.append("tense %d %s" % (73 + i, quote(name)))

    aux_tenses = set(compounds.values())
    for class_id, name in sorted(auxiliaries.items()):
        if name not in by_name:
            fail("the data lacks the auxiliary " + name)
        out += auxiliary_lines(class_id, by_name[name], aux_tenses)
    for t in templates:
        out += class_lines(class_ids[t.name], t, compounds)

    verbs_root = ET.parse("%s/verbs-%s.xml" % (folder, lang)).getroot()
    chosen = {}
    order = []
    aspirate = set()
    for v in verbs_root.findall("v"):
        infinitive = (v.find("i").text or "").strip()
        template = (v.find("t").text or "").strip()
        infinitive = ITALIAN_VERB_PATCHES.get(infinitive, infinitive) if not french else infinitive
        if not infinitive[:1].isalpha():
            continue  # not a verb (the Italian list holds "---scrivere")
        if template not in by_name:
            fail("verb %s names an unknown template %s" % (infinitive, template))
        if v.find("aspirate-h") is not None:
            aspirate.add(infinitive)
        if infinitive in chosen:
            if ITALIAN_CHOSEN_TEMPLATES.get(infinitive) == template:
                chosen[infinitive] = template
            continue
        chosen[infinitive] = template
        order.append(infinitive)

    if french:
        marks = [(FRENCH_ETRE, [34]), (FRENCH_ETRE_AVOIR, [35]), (FRENCH_REFLEXIVE, [24, 34])]
    else:
        marks = [(ITALIAN_ESSERE, [32]), (ITALIAN_AVERE_ESSERE, [33])]
    properties = {}
    for verbs, keys in marks:
        for verb in verbs:
            if verb not in chosen:
                fail("the hand list names %s, which the data lacks" % verb)
            properties.setdefault(verb, []).extend(keys)
    for verb in aspirate:
        properties.setdefault(verb, []).append(18)

    for infinitive in order:
        template = by_name[chosen[infinitive]]
        if not infinitive.endswith(template.ending):
            fail("%s does not end in its template's ending %s" % (infinitive, template.ending))
        out.append("verb %d %s" % (class_ids[template.name], quote(infinitive)))
        for key in sorted(set(properties.get(infinitive, []))):
            out.append("  property %d x" % key)

    out += stemming_lines(lang)
    with open(output, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")
    return 0


def stemming_lines(lang):
    """A few plural and feminine rules for the stemmer (segment 6). The part-of-speech codes are
    the dictionary modules' own (2 noun, 3 adjective): the stemmer takes only entries of a stem's
    part of speech."""
    if lang == "fr":
        rules = [(4, "-s", 2, "n.", "", 12), (4, "-x", 2, "n.", "", 12), (4, "-aux", 2, "n.", "-al", 13),
                 (5, "-e", 3, "adj.", "", 14), (5, "-euse", 3, "adj.", "-eux", 14), (5, "-ive", 3, "adj.", "-if", 14)]
    else:
        rules = [(4, "-i", 2, "n.", "-o", 13), (4, "-e", 2, "n.", "-a", 14), (4, "-chi", 2, "n.", "-co", 13),
                 (4, "-ghi", 2, "n.", "-go", 13), (4, "-che", 2, "n.", "-ca", 14)]
    return ["stemming %d %s %d %s %s %d" % (ft, quote(form), pos, quote(label), quote(root), gender)
            for ft, form, pos, label, root, gender in rules]


if __name__ == "__main__":
    sys.exit(main())
