// Conjugation files crafted to make a stemmed look-up costly: for the tests that bound the work
// of a look-up, the conjugator benchmark and the conjugation fuzzer's checked-in corpus (its
// "crafted-*" inputs are fuzzInput(craftedSegments(kind, bytes)) for 6, 24 and 96 KB).
//
// Both kinds are valid files of French with one verb class:
// - kRepeatedStemForm: the stemming-model and the stem segments each hold one form, "abbey",
//   thousands of times, each time with another root. Both stemmed look-ups of "abbey" answer
//   every record, each a stem of its own.
// - kEmptySuffixModels: thousands of suffix models with the empty suffix, all of the class of the
//   verbs, naming every tense and person a model can name, over and over; and 150 verbs that all
//   begin with "ab". Every candidate verb of a form in "ab" meets every one of those models. The
//   models fill one segment, at most 64 KB: the 96 KB file holds some 66 KB.
#ifndef CONJUGATION_BUILDER_CRAFTED_H
#define CONJUGATION_BUILDER_CRAFTED_H

#include "conjugation_builder.h"

#include <cstddef>
#include <string>

namespace conjugation {

enum class Crafted { kRepeatedStemForm, kEmptySuffixModels };

// The nine segments of a crafted file whose records take about bytes bytes, in segments of at
// most 65,535 bytes each (what one fuzz input can carry per segment).
Segments craftedSegments(Crafted kind, std::size_t bytes);

// A typed form whose look-ups meet every crafted record: "abbey" (found in both tables), and
// "abzzzz" (no verb's form, so that no match ends the candidate search early).
char const* craftedForm(Crafted kind);

// The segments as one input of the conjugation fuzz target: a flags byte, then each segment as a
// two-byte big-endian length and its bytes. Segments longer than 65,535 bytes are cut.
std::string fuzzInput(Segments const& segments, unsigned char flags = 0);

}  // namespace conjugation

#endif
