/*
 * Holds the fixed table of body systems, where a row's position is the system number that the
 * menu, the panels and the organ screens go by.
 */
#include "anatomy/body_systems.h"

namespace anatomy {

namespace {
constexpr AnatomySystem kSystems[kAnatomySystemCount] = {
    {"Skeleton", "Skeletal System", "Skeleton"},        {"Heart", "The Heart", "HeartScript"},
    {"Muscles", "Muscular System", "muscleScripts"},    {"Lungs", "Respiratory System", "LungsScripts"},
    {"Digestion", "Digestive System", "StomchScripts"}, {"Circulation", "Circulatory System", "CirculaoryScripts"},
};
}  // namespace

const AnatomySystem* anatomySystems() { return kSystems; }

}  // namespace anatomy
