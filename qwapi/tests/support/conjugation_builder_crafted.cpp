// Crafted conjugation files: one form with thousands of roots, thousands of empty-suffix models.
#include "conjugation_builder_crafted.h"

#include "conjugation_builder_samples.h"
#include "conjugation_builder_source.h"

namespace conjugation {

namespace {

std::size_t const kMaxSegment = 65535;

// The class every crafted verb belongs to: the infinitive and a present and imperfect.
std::string classSource()
{
    return "language fr\n" + regularClass(1, "er", {},
                                          endings(74, {"er"}) + endings(80, erPresentEndings()) +
                                              endings(81, {"ais", "ais", "ait", "ions", "iez", "aient"}));
}

// n in four base-26 letters: distinct, and ascending with n.
std::string letters(unsigned n)
{
    std::string out;
    for (unsigned d = 17576; d > 0; d /= 26) out += static_cast<char>('a' + n / d % 26);
    return out;
}

std::size_t capped(std::size_t bytes) { return bytes < kMaxSegment ? bytes : kMaxSegment; }

}  // namespace

Segments craftedSegments(Crafted kind, std::size_t bytes)
{
    ConjugationSource source;
    std::string error;
    if (!parseConjugationSource(classSource(), source, error)) return Segments();

    if (kind == Crafted::kRepeatedStemForm) {
        // The verb whose first form is "abbey", so that a walk over the verbs meets the form.
        VerbSource abbey;
        abbey.classID = 1;
        abbey.infinitive = "abbeyer";
        abbey.items.push_back(KeyedText(74, "abbey"));
        source.verbs.push_back(abbey);
        // A model record takes 24 bytes and a stem record 17; half the bytes each.
        std::size_t const models = capped(bytes / 2) / 24;
        std::size_t const stems = capped(bytes / 2) / 17;
        for (unsigned n = 0; n < models; ++n) {
            StemmingModelSource model;
            model.form = "abbey";
            model.label = "n.";
            model.root = "ab" + letters(n);
            source.stemmingModels.push_back(model);
        }
        for (unsigned n = 0; n < stems; ++n) source.stems.push_back(StemSource{80, 37, "abbey", "ab" + letters(n) + "er"});
    } else {
        // 150 verbs (a verb record takes 10 bytes), more than the 100 a look-up tries; the other
        // bytes are models of 4 bytes (the suffix is empty), every tense and person in turn, up to
        // one segment's 64 KB. (Thousands of verbs of the same first letters are the subject of
        // the damaged-verb tests.)
        std::size_t const verbs = 150;
        std::size_t const models = capped(bytes > verbs * 10 ? bytes - verbs * 10 : 0) / 4;
        for (unsigned n = 0; n < models; ++n) {
            unsigned const pair = n % (183 * 7);
            source.suffixModels.push_back(SuffixModelSource{1, 73 + pair / 7, 37 + pair % 7, ""});
        }
        for (unsigned n = 0; n < verbs; ++n) {
            VerbSource verb;
            verb.classID = 1;
            verb.infinitive = "ab" + letters(n) + "er";
            source.verbs.push_back(verb);
        }
    }
    Segments segments;
    if (!buildConjugationSegments(source, segments, error)) return Segments();
    return segments;
}

char const* craftedForm(Crafted kind) { return kind == Crafted::kRepeatedStemForm ? "abbey" : "abzzzz"; }

std::string fuzzInput(Segments const& segments, unsigned char flags)
{
    std::string out(1, static_cast<char>(flags));
    for (std::string const& segment : segments) {
        std::size_t const length = capped(segment.size());
        out += static_cast<char>(length >> 8);
        out += static_cast<char>(length & 0xFF);
        out.append(segment, 0, length);
    }
    return out;
}

}  // namespace conjugation
