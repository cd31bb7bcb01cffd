#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>

#include "anatomy/organ_screens.h"
#include "anatomy/organ_texts.h"
#include "host/platform/log.h"
#include "host/ui/rich_text.h"

using namespace anatomy;

namespace {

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
    Fixture() {
        host::Object& o = w.createObject("Screen");
        screen = &o.addComponent<Screen>();
        text = &w.createObject("Text", &o).addComponent<host::ui::Text>();
    }
};

template <class Screen, class TextField>
void checkRanges(TextField Screen::*field, int count) {
    SCOPED_TRACE(Screen::screenName);
    Fixture<Screen> f;
    f.screen->*field = *f.text;
    const auto& entries = organEntries(Screen::screenName);
    ASSERT_EQ(static_cast<int>(entries.size()), count);
    for (int index : {-1, count, count + 5}) {
        f.text->text = "unchanged";
        host::send(f.screen->object(), "infoButtons", index);
        EXPECT_EQ(f.text->text, "unchanged") << index;
    }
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
    EXPECT_EQ(total, 89u);
    EXPECT_EQ(organScreens().size(), expectedTitles().size());
    EXPECT_TRUE(organEntries("Brain").empty());
    // The same part on two screens has a text of each screen's own.
    EXPECT_NE(organEntries("LungsScripts")[7], organEntries("StomchScripts")[11]);
    EXPECT_NE(organEntries("HeartScript")[1], organEntries("CirculaoryScripts")[6]);
}

TEST(OrganTexts, EveryEntryHasTheRedTitleTheFunctionHeadingAndTheLineBreaksInPlace) {
    // break, red "Title:", break, description, break (two for Mandible and Sternum), the red
    // function heading, break, function paragraph, up to two trailing breaks.
    static const std::regex shape(
        "\n<color=red>([^<\n]+):</color>\n([^<\n]+)\n(\n?)<color=red>([Ff])unction:</color>\n([^<\n]+)\n{0,2}");
    const std::set<std::pair<std::string, std::string>> blankLine{{"Skeleton", "Mandible"}, {"Skeleton", "Sternum"}};
    const std::set<std::pair<std::string, std::string>> lowerCase{
        {"CirculaoryScripts", "Pulmonary Artery"}, {"HeartScript", "Right Atrium"}, {"StomchScripts", "Appendix"}};
    int checked = 0;
    for (const auto& screen : organScreens()) {
        for (const std::string& e : organEntries(screen)) {
            std::smatch m;
            ASSERT_TRUE(std::regex_match(e, m, shape)) << screen << ": " << e.substr(0, 60);
            std::pair<std::string, std::string> key{screen, m[1].str()};
            SCOPED_TRACE(screen + " " + key.second);
            EXPECT_EQ(m[3].length() == 1, blankLine.count(key) == 1);
            EXPECT_EQ(m[4].str() == "f", lowerCase.count(key) == 1);
            EXPECT_GE(e.size(), 340u);
            EXPECT_LE(e.size(), 810u);
            // Exactly two colour tags, both red, and they close where they should.
            std::size_t tags = 0;
            for (std::size_t p = e.find("<color"); p != std::string::npos; p = e.find("<color", p + 1)) ++tags;
            EXPECT_EQ(tags, 2u);
            auto runs = host::ui::parseRichText(e, host::Color{1, 1, 1, 1});
            std::string red;
            for (const auto& r : runs)
                if (r.color == host::Color{1, 0, 0, 1}) red += r.text + "|";
            EXPECT_EQ(red, key.second + ":|" + m[4].str() + "unction:|");
            ++checked;
        }
    }
    EXPECT_EQ(checked, 89);
}
