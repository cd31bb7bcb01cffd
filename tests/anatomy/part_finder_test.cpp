#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anatomy/body_systems.h"
#include "anatomy/organ_texts.h"
#include "anatomy/part_finder.h"

using namespace anatomy;

namespace {

// "System/Title" of each hit, the first `n` of them.
std::vector<std::string> first(std::string_view query, std::size_t n) {
    std::vector<std::string> out;
    for (const PartHit& h : findParts(query)) {
        if (out.size() == n) break;
        const AnatomySystem& s = anatomySystems()[h.system];
        out.push_back(std::string(s.button) + "/" + organTitle(organEntries(s.screen)[static_cast<std::size_t>(h.part)]));
    }
    return out;
}

}  // namespace

TEST(PartFinder, RanksTitleMatchesFirstWhateverTheCaseAccentsOrWordOrder) {
    struct Case {
        const char* query;
        std::vector<std::string> expected;  // the first results, in order
    };
    const Case cases[] = {
        {"femur", {"Skeleton/Femur", "Skeleton/Pelvis"}},  // then the texts that mention it
        {"FEMUR", {"Skeleton/Femur"}},
        {"f\xc3\xa9mur", {"Skeleton/Femur"}},              // é
        {"Fe\xcc\x81mur", {"Skeleton/Femur"}},             // e and a combining acute accent
        {"\xc5\x92sophagus", {"Digestion/Oesophagus"}},    // Œ
        {"fe", {"Skeleton/Femur", "Circulation/Femoral Vein", "Circulation/Femoral Artery"}},
        {"vena cava", {"Circulation/Inferior Vena Cava", "Circulation/Superior Vena Cava", "Heart/The superior vena cava (SVC)"}},
        {"cava  VENA", {"Circulation/Inferior Vena Cava", "Circulation/Superior Vena Cava"}},
        {"pulmonary", {"Circulation/Pulmonary Vein", "Heart/Pulmonary Artery", "Circulation/Pulmonary Artery"}},
        {"artery pulmonary", {"Heart/Pulmonary Artery", "Circulation/Pulmonary Artery"}},
        {"diaphragm", {"Lungs/Diaphragm", "Digestion/Diaphragm"}},
        {"bronch", {"Lungs/Bronchi", "Lungs/Bronchioles", "Lungs/Left Main Stem Bronchus", "Lungs/Right Main Stem Bronches"}},
        {"great saphenous", {"Circulation/Great Saohenous Vein"}},  // the title's spelling differs from its text's
        {"thigh bone", {"Skeleton/Femur"}},                      // words side by side in a text first
        {"lower jaw", {"Skeleton/Mandible"}},
        {"(SVC)", {"Heart/The superior vena cava (SVC)"}},
        {"xyzzy", {}},
        {"", {}},
        {" - ", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(first(c.query, c.expected.size() + (c.expected.empty() ? 1 : 0)), c.expected) << c.query;
}

TEST(PartFinder, EveryPartIsFoundByItsTitleAndEveryWordMustMatch) {
    for (int s = 0; s < kAnatomySystemCount; ++s) {
        const auto& entries = organEntries(anatomySystems()[s].screen);
        for (std::size_t k = 0; k < entries.size(); ++k) {
            std::string title = organTitle(entries[k]);
            std::vector<PartHit> hits = findParts(title);
            // The same title on two screens ("Diaphragm") shares the first places.
            auto at = std::find(hits.begin(), hits.end(), PartHit{s, static_cast<int>(k)});
            ASSERT_NE(at, hits.end()) << title;
            EXPECT_LT(at - hits.begin(), 2) << title;
        }
    }
    // A word no entry has rules every entry out, however well the others match.
    EXPECT_TRUE(findParts("femur xyzzy").empty());
    // A word must begin a word: "emur" is inside "femur" only.
    EXPECT_TRUE(findParts("emur").empty());
}

TEST(PartFinder, FoldingLowersCaseAndFoldsLatinAccentsAndLigatures) {
    EXPECT_EQ(foldForSearch("\xc3\x80\xc3\xa7\xc3\xa9\xc3\xaf\xc3\xb4\xc3\xbc \xc3\x86\xc5\x93\xc3\x9f \xc5\x81\xc3\xb3" "d\xc5\xba"),
              "aceiou aeoess lodz");
    EXPECT_EQ(foldForSearch("ABC def"), "abc def");
    // What is not a Latin letter is kept as it is, bad bytes included.
    EXPECT_EQ(foldForSearch("\xce\xb1\xce\xb2 \xff"), "\xce\xb1\xce\xb2 \xff");
}
