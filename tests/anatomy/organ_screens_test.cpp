/*
 * Checks the organ texts and the six screen components that show them. One template drives each
 * screen with indexes inside and outside its list and compares the text element with the stored
 * entry. The titles are compared with a table kept here, and a small strict parser walks each
 * entry to confirm its tags, headings and line breaks. The parser is itself tested on broken
 * samples, since one that accepted too much would make the format test worthless.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>

#include "anatomy/organ_screens.h"
#include "anatomy/organ_texts.h"
#include "host/platform/log.h"
#include "host/ui/rich_text.h"

using namespace anatomy;

namespace {

// The position in each list is the index a part button sends, so the order is checked as well as
// the wording. The spelling follows the stored texts exactly, odd forms included; a change to a
// title there has to be made here too.
const std::map<std::string, std::vector<std::string>>& expectedTitles() {
    static const std::map<std::string, std::vector<std::string>> t{
        {"Skeleton",
         {"Skull", "Mandible", "Thorax", "Sternum", "Spine", "Pelvis", "Sacrum", "Femur", "Patella", "Tibia", "Fibula",
          "Phalanges", "Metatarsus", "Tarsus", "Carpus", "Radius", "Ulna", "Humerus", "Scapula", "Clavicle"}},
        {"muscleScripts",
         {"Deltoid", "Trapezius Muscle", "Triceps", "Biceps", "Calf Muscles", "Quadriceps", "Abdominals", "Pectorals",
          "Masseter"}},
        {"HeartScript",
         {"Aorta", "Pulmonary Artery", "Left Atrium", "Left Ventricle", "Interventricular Septum", "Right Ventricle",
          "Right Atrium", "The superior vena cava (SVC)"}},
        {"LungsScripts",
         {"Trachea", "Bronchioles", "Left Main Stem Bronchus", "Bronchi", "Left Lobes", "Pleura", "Pleural Fluid",
          "Diaphragm", "Alveoli", "Right Lobes", "Right Main Stem Bronches"}},
        {"StomchScripts",
         {"Mouth Buccal Cavity", "Oesophagus", "Stomach", "Small Intestine", "Large Intestine", "Anus", "Appendix",
          "Pancreas", "Liver", "Bile Duct", "Gall Bladder", "Diaphragm", "Tongue"}},
        {"CirculaoryScripts",
         {"External Jugular Vein", "Internal Jugular Vein", "Subclavian Vein", "Axillary Vein", "Aortic Arch",
          "Cephalic Vein", "Pulmonary Artery", "Basilic Vein", "Renal Artery", "Renal Vein",
          "Superior Mesenteric Artery", "Femoral Vein", "Great Saohenous Vein", "Arch Of Foot Artery",
          "Dorsalis Pedis Artery", "Anterior Tibial Artery", "Femoral Artery", "Internal Ilaiac Artery",
          "Common Iliac Artery", "Abdominal Aorta", "Superior Mesenteric Vein", "Inferior Vena Cava", "Pulmonary Vein",
          "Brachial Artery", "Superior Vena Cava", "Axillary Artery", "Subclacian Artery", "Common Carotid Artery"}},
    };
    return t;
}

// A screen component with a text element, wired as the scene wires it.
template <class Screen>
struct Fixture {
    host::World w;
    Screen* screen;
    host::ui::Text* text;
    // The screen's own reference to the text element is left unset here, because its field has a
    // different name in each class. checkRanges sets it, and the test for a missing element relies
    // on it staying unset.
    Fixture() {
        host::Object& o = w.createObject("Screen");
        screen = &o.addComponent<Screen>();
        text = &w.createObject("Text", &o).addComponent<host::ui::Text>();
    }
};

// The text field is passed as a pointer to member, from which the compiler works out both the
// screen class and the field type. One function can then cover classes whose fields have different
// names.
template <class Screen, class TextField>
void checkRanges(TextField Screen::*field, int count) {
    SCOPED_TRACE(Screen::screenName);
    Fixture<Screen> f;
    f.screen->*field = *f.text;
    const auto& entries = organEntries(Screen::screenName);
    ASSERT_EQ(static_cast<int>(entries.size()), count);
    // For a screen of 20 entries these are -1, 20 and 25: just below, just past the end and well
    // past it.
    for (int index : {-1, count, count + 5}) {
        f.text->text = "unchanged";
        // Sent by name, so the method's registration is tested along with the method. A name that
        // reached nothing would also leave the text unchanged; the second loop, which expects a
        // change, rules that out.
        host::send(f.screen->object(), "infoButtons", index);
        EXPECT_EQ(f.text->text, "unchanged") << index;
    }
    // First, last and middle: 0, 19 and 10 for a screen of 20 entries, or 0, 8 and 4 for one of 9.
    for (int index : {0, count - 1, count / 2}) {
        host::send(f.screen->object(), "infoButtons", index);
        EXPECT_EQ(f.text->text, entries[static_cast<std::size_t>(index)]);
        f.screen->infoButtons(index);  // twice: the same text, nothing added
        EXPECT_EQ(f.text->text, entries[static_cast<std::size_t>(index)]);
    }
}

}  // namespace

TEST(OrganScreens, EveryScreenShowsItsEntriesAndIgnoresIndexesOutsideThem) {
    checkRanges(&Skeleton::skeletonText, 20);
    checkRanges(&muscleScripts::MuscleText, 9);
    checkRanges(&HeartScript::HeartText, 8);
    checkRanges(&LungsScripts::LungsText, 11);
    checkRanges(&StomchScripts::StmochText, 13);
    checkRanges(&CirculaoryScripts::CirculatoryText, 28);
}

TEST(OrganScreens, AClickWithTheTextElementGoneChangesNothingAndLogs) {
    Fixture<HeartScript> f;
    // Index 0 is valid for this screen, so the unset text element is the only reason for nothing
    // to be shown.
    f.screen->infoButtons(0);
    EXPECT_TRUE(host::log::capturedContains("HeartScript.infoButtons: the text element is gone"));
}

TEST(OrganTexts, TitlesAreThoseOfEachScreenInIndexOrder) {
    std::size_t total = 0;
    for (const auto& [screen, titles] : expectedTitles()) {
        SCOPED_TRACE(screen);
        const auto& entries = organEntries(screen);
        ASSERT_EQ(entries.size(), titles.size());
        for (std::size_t i = 0; i < titles.size(); ++i) EXPECT_EQ(organTitle(entries[i]), titles[i]) << i;
        total += entries.size();
    }
    // 20 + 9 + 8 + 11 + 13 + 28 entries.
    EXPECT_EQ(total, 89u);
    // Equal sizes mean that no screen exists without a row in the table; the loop above would not
    // notice an extra one.
    EXPECT_EQ(organScreens().size(), expectedTitles().size());
    // An unknown screen name gives an empty list, not an error.
    EXPECT_TRUE(organEntries("Brain").empty());
    // The same part on two screens has a text of each screen's own.
    EXPECT_NE(organEntries("LungsScripts")[7], organEntries("StomchScripts")[11]);
    // Both are "Pulmonary Artery", index 1 on the heart screen and 6 on the circulation screen.
    // The pair before it is "Diaphragm" in the same way.
    EXPECT_NE(organEntries("HeartScript")[1], organEntries("CirculaoryScripts")[6]);
}

namespace {

// The pieces of an entry: break, red "Title:", break, description, break (two for a blank
// line), the red function heading, break, function paragraph, up to two trailing breaks.
struct Entry {
    std::string title, description, heading, function;
    bool blankLine = false;
};

// Removes the prefix only when it matches; on failure the view is left as it was, which lets
// parseEntry try an optional piece. A view shorter than the prefix simply fails to match.
bool take(std::string_view& s, std::string_view prefix) {
    if (s.substr(0, prefix.size()) != prefix) return false;
    s.remove_prefix(prefix.size());
    return true;
}
// Text up to `end` that holds neither a tag nor a line break.
bool until(std::string_view& s, std::string_view end, std::string& out) {
    // Stops in front of the end marker and leaves it in the view, so the caller must take it next.
    // An empty piece is refused, as is one holding a tag or a break, which would mean that the
    // marker found belongs to a later piece.
    std::size_t at = s.find(end);
    if (at == std::string_view::npos || at == 0) return false;
    out = std::string(s.substr(0, at));
    if (out.find_first_of("<\n") != std::string::npos) return false;
    s.remove_prefix(at);
    return true;
}

std::optional<Entry> parseEntry(std::string_view s) {
    Entry e;
    if (!take(s, "\n<color=red>") || !until(s, ":</color>\n", e.title) || !take(s, ":</color>\n")) return {};
    if (!until(s, "\n", e.description) || !take(s, "\n")) return {};
    // One extra break is allowed and remembered. With two extra breaks the second is still in
    // front, so the heading tag on the next line does not match and the entry is refused.
    e.blankLine = take(s, "\n");
    // The test for an empty view comes before s[0] is read. Either case of the first letter is
    // accepted and kept in the heading, so the caller can check which entries use which.
    if (!take(s, "<color=red>") || s.empty() || (s[0] != 'F' && s[0] != 'f')) return {};
    e.heading = std::string(1, s[0]) + "unction:";
    s.remove_prefix(1);
    if (!take(s, "unction:</color>\n")) return {};
    std::size_t end = s.find('\n');
    // Without a further break, end is npos and the rest of the entry is taken as the paragraph.
    e.function = std::string(s.substr(0, end));
    if (e.function.empty() || e.function.find('<') != std::string::npos) return {};
    s.remove_prefix(e.function.size());
    // What remains may be nothing, one break or two; other characters or a third break fail.
    if (s.size() > 2 || s.find_first_not_of('\n') != std::string_view::npos) return {};
    return e;
}

}  // namespace

TEST(OrganTexts, EveryEntryHasTheRedTitleTheFunctionHeadingAndTheLineBreaksInPlace) {
    // Exceptions are listed by screen and title together because titles recur: "Pulmonary Artery"
    // has the lower-case heading on the circulation screen but not on the heart screen.
    const std::set<std::pair<std::string, std::string>> blankLine{{"Skeleton", "Mandible"}, {"Skeleton", "Sternum"}};
    const std::set<std::pair<std::string, std::string>> lowerCase{
        {"CirculaoryScripts", "Pulmonary Artery"}, {"HeartScript", "Right Atrium"}, {"StomchScripts", "Appendix"}};
    int checked = 0;
    for (const auto& screen : organScreens()) {
        for (const std::string& text : organEntries(screen)) {
            auto e = parseEntry(text);
            // Has to be an ASSERT, since the lines below read the parsed entry.
            ASSERT_TRUE(e) << screen << ": " << text.substr(0, 60);
            std::pair<std::string, std::string> key{screen, e->title};
            SCOPED_TRACE(screen + " " + e->title);
            EXPECT_EQ(e->blankLine, blankLine.count(key) == 1);
            EXPECT_EQ(e->heading, lowerCase.count(key) ? "function:" : "Function:");
            // The size counts the whole stored string in bytes, with tags and line breaks. The
            // limits catch an entry that was cut short or run together with another.
            EXPECT_GE(text.size(), 340u);
            EXPECT_LE(text.size(), 810u);
            // Exactly two colour tags, and only the title and the heading show in red.
            std::size_t tags = 0;
            // Closing tags are not counted, because their slash comes before the word.
            for (std::size_t p = text.find("<color"); p != std::string::npos; p = text.find("<color", p + 1)) ++tags;
            EXPECT_EQ(tags, 2u);
            std::string red;
            // The base colour is white, so only tagged text can come out red. Each red run is
            // followed by a bar, giving for example "Skull:|Function:|"; a run split in two or an
            // extra red piece would change that string.
            for (const auto& r : host::ui::parseRichText(text, host::Color{1, 1, 1, 1}))
                if (r.color == host::Color{1, 0, 0, 1}) red += r.text + "|";
            EXPECT_EQ(red, e->title + ":|" + e->heading + "|");
            ++checked;
        }
    }
    // Guards against the loops passing because they found no entries.
    EXPECT_EQ(checked, 89);
}

TEST(OrganTexts, TheFormatCheckRejectsMisplacedPieces) {
    const std::string good = "\n<color=red>Bone:</color>\nA bone.\n<color=red>Function:</color>\nIt holds.\n";
    EXPECT_TRUE(parseEntry(good));
    // Each sample has one thing wrong, in this order: no leading break, two blank lines before the
    // heading, a blue heading, three breaks at the end, and a title without its colon.
    for (std::string bad : {"<color=red>Bone:</color>\nA bone.\n<color=red>Function:</color>\nIt holds.",
                            "\n<color=red>Bone:</color>\nA bone.\n\n\n<color=red>Function:</color>\nIt holds.",
                            "\n<color=red>Bone:</color>\nA bone.\n<color=blue>Function:</color>\nIt holds.",
                            "\n<color=red>Bone:</color>\nA bone.\n<color=red>Function:</color>\nIt holds.\n\n\n",
                            "\n<color=red>Bone</color>\nA bone.\n<color=red>Function:</color>\nIt holds."})
        EXPECT_FALSE(parseEntry(bad)) << bad;
}
