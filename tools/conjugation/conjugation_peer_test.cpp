// The real conjugation files against the tools of the data they were converted from: every
// simple-tense form of every French and Italian verb against french-conjugator, a fixed sample of
// French forms led back to their infinitives against french-deconjugator, and every Portuguese
// form against conjugar. Each tool runs once per test on all its input, so the whole comparison
// takes seconds. A test whose tool is not installed is skipped.
#include "conjugation_builder_kit.h"
#include "realfiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using conjugation::OpenConjugator;

namespace {

struct TempDir {
    TempDir()
    {
        char pattern[] = "/tmp/sorvo-peer-XXXXXX";
        char* made = mkdtemp(pattern);
        path = made ? made : "";
    }
    ~TempDir()
    {
        if (!path.empty()) std::system(("rm -rf '" + path + "'").c_str());
    }
    std::string path;
};

bool haveTool(char const* name) { return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0; }

std::vector<std::string> readLines(std::string const& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

void writeLines(std::string const& path, std::vector<std::string> const& lines)
{
    std::ofstream out(path);
    for (std::string const& line : lines) out << line << "\n";
}

std::string joined(std::vector<std::string> const& forms)
{
    std::string s;
    for (std::size_t i = 0; i < forms.size(); ++i) s += (i ? ", " : "") + forms[i];
    return s;
}

// french-conjugator's section headings, by tense code and the persons of their lines.
struct Section {
    char const* heading;
    int tense;
    std::vector<int> persons;
};

std::vector<int> const kSix = {37, 38, 39, 40, 41, 42};

std::vector<Section> frenchSections()
{
    return {{"- indicative present:", 80, kSix},    {"- indicative imperfect:", 83, kSix},
            {"- indicative future:", 81, kSix},     {"- indicative past:", 86, kSix},
            {"- conditional present:", 88, kSix},   {"- subjunctive present:", 90, kSix},
            {"- subjunctive imperfect:", 92, kSix}, {"- imperative present:", 94, {38, 40, 41}},
            {"- participle present:", 79, {37}},    {"- participle past:", 74, {}}};
}

std::vector<Section> italianSections()
{
    return {{"- indicative present:", 81, kSix},    {"- indicative imperfect:", 82, kSix},
            {"- indicative future:", 86, kSix},     {"- indicative past:", 84, kSix},
            {"- conditional present:", 89, kSix},   {"- subjunctive present:", 91, kSix},
            {"- subjunctive imperfect:", 92, kSix}, {"- imperative present:", 95, {38, 39, 40, 41, 42}},
            {"- participle present:", 80, {37}},    {"- participle past:", 74, {}},
            {"- gerund present:", 79, {37}}};
}

// Runs french-conjugator on every verb at once and compares each section line with our forms.
// allowed(verb, theirs, ours) says whether a difference is a mended typo of the data.
template <class Allowed>
void compareWithConjugator(char const* code, char const* options, std::vector<Section> const& sections,
                           std::set<std::string> const& leftOut, Allowed allowed)
{
    if (!haveTool("french-conjugator")) GTEST_SKIP() << "french-conjugator is not installed";
    OpenConjugator c;
    ASSERT_TRUE(openFile(c, code));
    TempDir dir;
    std::string const all = dir.path + "/all.txt";
    std::string const out = dir.path + "/out.txt";
    ASSERT_EQ(std::system(("french-conjugator " + std::string(options) + " --all-infinitives | sort > '" + all + "'").c_str()), 0);
    std::vector<std::string> verbs;
    for (std::string const& v : readLines(all))
        if (!leftOut.count(v)) verbs.push_back(v);
    ASSERT_GT(verbs.size(), 200u);
    writeLines(all, verbs);
    ASSERT_EQ(std::system(("french-conjugator " + std::string(options) + " < '" + all + "' > '" + out + "'").c_str()), 0);

    std::vector<std::string> const lines = readLines(out);
    std::size_t at = 0;
    std::size_t compared = 0;
    std::size_t mended = 0;
    std::vector<std::string> differences;
    for (std::string const& verb : verbs) {
        // One block per verb, ended by a line "-".
        std::map<std::string, std::vector<std::string>> block;
        std::string heading;
        for (; at < lines.size() && lines[at] != "-"; ++at) {
            if (lines[at].compare(0, 2, "- ") == 0)
                heading = lines[at];
            else
                block[heading].push_back(lines[at]);
        }
        ++at;
        for (Section const& section : sections) {
            std::vector<std::string> const& theirs = block[section.heading];
            std::vector<std::pair<std::string, std::string>> pairs;  // theirs, ours
            if (section.persons.empty()) {
                // Four lines, masculine singular first, each with its variants; a form met twice
                // (acquis, acquis) is one variant for us.
                std::vector<std::string> nonEmpty;
                for (std::string const& line : theirs) {
                    std::size_t from = 0;
                    while (from < line.size()) {
                        std::size_t const comma = line.find(", ", from);
                        std::string const s = line.substr(from, comma == std::string::npos ? std::string::npos
                                                                                              : comma - from);
                        if (!s.empty() && std::find(nonEmpty.begin(), nonEmpty.end(), s) == nonEmpty.end())
                            nonEmpty.push_back(s);
                        from = comma == std::string::npos ? line.size() : comma + 2;
                    }
                }
                pairs.emplace_back(joined(nonEmpty), joined(c.forms(verb, section.tense, 37)));
            } else {
                for (std::size_t i = 0; i < section.persons.size(); ++i)
                    pairs.emplace_back(i < theirs.size() ? theirs[i] : "",
                                       joined(c.forms(verb, section.tense, section.persons[i])));
            }
            for (auto const& p : pairs) {
                ++compared;
                if (p.first == p.second) continue;
                if (allowed(verb, p.first, p.second)) {
                    ++mended;
                    continue;
                }
                if (differences.size() < 20)
                    differences.push_back(verb + " " + section.heading + " theirs \"" + p.first + "\" ours \"" +
                                          p.second + "\"");
            }
        }
    }
    EXPECT_GT(compared, verbs.size() * 40);
    EXPECT_TRUE(differences.empty()) << differences.size() << " differences, the first:\n" << [&] {
        std::string s;
        for (std::string const& d : differences) s += d + "\n";
        return s;
    }();
    std::printf("%s: %zu verbs, %zu forms compared, %zu mended typos\n", code, verbs.size(), compared, mended);
}

TEST(FrenchPeer, EveryFormEqualsTheConjugator)
{
    compareWithConjugator("fr", "", frenchSections(), {},
                          [](std::string const&, std::string const&, std::string const&) { return false; });
}

TEST(ItalianPeer, EveryFormEqualsTheConjugatorButTheMendedTypos)
{
    // Listed twice in the data with two templates: the tool conjugates one of them, we the one
    // chosen for the verb. "accetare" is the data's misspelling of accettare; "---scrivere" no verb.
    std::set<std::string> const leftOut = {"annoiare", "coprire", "scoprire", "partire", "accetare", "---scrivere"};
    // The typos the converter mends: the published ending and ours.
    std::vector<std::pair<std::string, std::string>> const typos = {
        {"eberro", "ebbero"}, {"fue", "fu"}, {"foessero", "fossero"}, {"sano", "siano"},
        {"ennro", "ennero"}, {"erei", "rrei"}, {"ggno", "ggano"}};
    compareWithConjugator("it", "--lang=it", italianSections(), leftOut,
                          [&](std::string const&, std::string const& theirs, std::string const& ours) {
                              for (auto const& t : typos) {
                                  if (theirs.size() >= t.first.size() &&
                                      theirs.compare(theirs.size() - t.first.size(), t.first.size(), t.first) == 0 &&
                                      theirs.substr(0, theirs.size() - t.first.size()) + t.second == ours)
                                      return true;
                              }
                              return false;
                          });
}

// ---- Typed forms against french-deconjugator ----

// Lower case and base letters of the French alphabet, for grouping spellings.
std::string fold(std::string const& s)
{
    qwstring q(s.c_str());
    q.tolower();
    q.tobase();
    return conjugation::utf8(q);
}

TEST(FrenchPeer, InfinitivesOfASampleOfFormsLieWithinTheDeconjugatorsAnswers)
{
    if (!haveTool("french-deconjugator")) GTEST_SKIP() << "french-deconjugator is not installed";
    OpenConjugator c;
    ASSERT_TRUE(openFile(c, "fr"));

    // Every simple-tense form of every verb, with the verb it came from.
    std::map<std::string, std::set<std::string>> sources;  // form -> verbs
    std::map<std::string, std::set<std::string>> spellings;  // fold -> forms
    QWList<qwstring> prefixes;
    c->getVerbsByPrefix(qwstring("a"), prefixes, true, 0);
    std::vector<std::string> verbs;
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        QWList<qwstring> list;
        c->getVerbsByPrefix(qwstring(std::string(1, letter).c_str()), list, true, 0);
        for (std::string const& v : conjugation::utf8(list)) verbs.push_back(v);
    }
    ASSERT_GT(verbs.size(), 6000u);
    int const tenses[] = {74, 79, 80, 81, 83, 86, 88, 90, 92, 94};
    for (std::string const& verb : verbs) {
        for (int tense : tenses) {
            for (int person = 37; person <= 42; ++person) {
                if (tense <= 79 && person > 37) break;
                for (std::string const& f : c.forms(verb, tense, person)) {
                    sources[f].insert(verb);
                    spellings[fold(f)].insert(f);
                }
            }
        }
    }

    // A fixed sample of 2,000 forms: every n-th in sorted order.
    std::vector<std::string> sample;
    std::size_t const step = sources.size() / 2000;
    std::size_t i = 0;
    for (auto const& entry : sources) {
        if (i++ % step == 0 && sample.size() < 2000) sample.push_back(entry.first);
    }

    // Ask the deconjugator once about every spelling of every sampled form.
    std::vector<std::string> asked;
    for (std::string const& f : sample)
        for (std::string const& s : spellings[fold(f)]) asked.push_back(s);
    std::sort(asked.begin(), asked.end());
    asked.erase(std::unique(asked.begin(), asked.end()), asked.end());
    TempDir dir;
    writeLines(dir.path + "/in.txt", asked);
    ASSERT_EQ(std::system(("french-deconjugator < '" + dir.path + "/in.txt' > '" + dir.path + "/out.txt'").c_str()),
              0);
    std::map<std::string, std::set<std::string>> answers;
    std::vector<std::string> const lines = readLines(dir.path + "/out.txt");
    std::size_t word = 0;
    for (std::string const& line : lines) {
        if (line.empty()) {
            ++word;
            continue;
        }
        if (word < asked.size()) answers[asked[word]].insert(line.substr(0, line.find(',')));
    }
    ASSERT_EQ(word, asked.size());

    std::vector<std::string> problems;
    for (std::string const& f : sample) {
        std::vector<std::string> const ours = c.infinitivesOf(f, 2);
        std::set<std::string> allowed;
        for (std::string const& s : spellings[fold(f)]) allowed.insert(answers[s].begin(), answers[s].end());
        for (std::string const& verb : sources[f]) {
            if (std::find(ours.begin(), ours.end(), verb) == ours.end())
                problems.push_back(f + ": " + verb + " not found");
        }
        for (std::string const& verb : ours) {
            if (!allowed.count(verb)) problems.push_back(f + ": " + verb + " is not the deconjugator's");
        }
    }
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems, the first:\n" << [&] {
        std::string s;
        for (std::size_t k = 0; k < problems.size() && k < 20; ++k) s += problems[k] + "\n";
        return s;
    }();
}

// ---- Portuguese against conjugar ----

TEST(PortuguesePeer, EveryFormEqualsConjugar)
{
    if (!haveTool("conjugar")) GTEST_SKIP() << "conjugar is not installed";
    OpenConjugator c;
    ASSERT_TRUE(openFile(c, "pt"));
    TempDir dir;
    // conjugar -t writes every verb's table to the file all_verbs in the working folder.
    ASSERT_EQ(std::system(("cd '" + dir.path + "' && conjugar -t > /dev/null").c_str()), 0);
    std::vector<std::string> const lines = readLines(dir.path + "/all_verbs");
    ASSERT_GT(lines.size(), 100000u);

    std::map<std::string, int> const headings = {
        {"Presente do Indicativo", 80}, {"Imperfeito do Indicativo", 83}, {"Perfeito do Indicativo", 84},
        {"Mais-que-perfeito do Indicativo", 87}, {"Futuro do Pretérito do Indicativo", 88},
        {"Futuro do Presente do Indicativo", 81}, {"Presente do Subjuntivo", 90},
        {"Imperfeito do Subjuntivo", 91}, {"Futuro do Subjuntivo", 95}, {"Imperativo Afirmativo", 98},
        {"Infinitivo Pessoal", 96}};
    std::map<std::string, int> const pronouns = {{"eu", 37}, {"tu", 38}, {"ele", 39},
                                                 {"nós", 40}, {"vós", 41}, {"eles", 42}};
    std::string verb;
    int tense = 0;
    std::size_t compared = 0;
    std::vector<std::string> differences;
    auto compare = [&](int t, int person, std::string const& theirs) {
        ++compared;
        std::string const ours = joined(c.forms(verb, t, person));
        if (ours != theirs && differences.size() < 20)
            differences.push_back(verb + " " + std::to_string(t) + "/" + std::to_string(person) + " theirs \"" +
                                  theirs + "\" ours \"" + ours + "\"");
        return ours == theirs;
    };
    std::size_t failures = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        std::string const& line = lines[k];
        if (line.empty()) continue;
        if (line[0] != ' ') {
            auto h = headings.find(line);
            if (h != headings.end()) {
                tense = h->second;
            } else if (line.compare(0, 8, "Paradigm") == 0 || line.compare(0, 7, "Deduced") == 0) {
                tense = 0;
            } else if (line == "Formas Nominais") {
                tense = 73;
            } else if (line.find(' ') == std::string::npos && k + 1 < lines.size() && lines[k + 1].empty()) {
                verb = line;
                tense = 0;
            } else {
                tense = 0;
            }
            continue;
        }
        if (tense == 0) continue;
        std::istringstream words(line);
        std::vector<std::string> w;
        std::string token;
        while (words >> token) w.push_back(token);
        if (tense == 73) {
            std::size_t const colon = line.find(": ");
            std::string const value = line.substr(colon + 2);
            if (w[0] == "gerúndio:") failures += !compare(79, 37, value);
            if (w[0] == "particípio:") failures += !compare(74, 37, value);
            continue;
        }
        // "eu canto", "que eu cante", "se eu ...", "quando eu ..."; the imperative "canta tu".
        if (tense == 98) {
            failures += !compare(tense, pronouns.at(w.back()), w.front());
            continue;
        }
        std::size_t p = 0;
        while (p < w.size() && !pronouns.count(w[p])) ++p;
        if (p + 1 >= w.size()) continue;
        failures += !compare(tense, pronouns.at(w[p]), w[p + 1]);
    }
    EXPECT_GT(compared, 150000u);
    EXPECT_EQ(failures, 0u) << "the first differences:\n" << [&] {
        std::string s;
        for (std::string const& d : differences) s += d + "\n";
        return s;
    }();
}

}  // namespace
