#pragma once
// The organ information screens, one component per body system. Each has its part buttons
// (in entry order; nothing reads them) and the text element that shows an entry. A part
// button calls infoButtons with its index; an index outside the screen's entries changes
// nothing.
#include <string>
#include <vector>

#include "host/core/world.h"
#include "host/ui/elements.h"

namespace anatomy {

namespace detail {
// Sets the text element's whole text to entry `index` of `screen`, when there is one.
void showEntry(const char* screen, host::Ref<host::ui::Text>& text, int index);
}  // namespace detail

#define ANATOMY_ORGAN_SCREEN(Type, ButtonsField, TextField)                                   \
    class Type final : public host::Behaviour<Type> {                                         \
    public:                                                                                    \
        std::vector<host::Ref<host::Object>> ButtonsField;                                    \
        host::Ref<host::ui::Text> TextField;                                                   \
        static constexpr const char* screenName = #Type;                                       \
        void infoButtons(int index) { detail::showEntry(screenName, TextField, index); }      \
        template <class V>                                                                     \
        void refs(V& v) {                                                                      \
            v(ButtonsField);                                                                   \
            v(TextField);                                                                      \
        }                                                                                      \
        static constexpr auto messages = host::messages(host::on("infoButtons", &Type::infoButtons)); \
    };

ANATOMY_ORGAN_SCREEN(Skeleton, SkeletonButtons, skeletonText)
ANATOMY_ORGAN_SCREEN(muscleScripts, MuscleButtons, MuscleText)
ANATOMY_ORGAN_SCREEN(HeartScript, HeartButtons, HeartText)
ANATOMY_ORGAN_SCREEN(LungsScripts, LungsButtons, LungsText)
ANATOMY_ORGAN_SCREEN(StomchScripts, StmochButtons, StmochText)
ANATOMY_ORGAN_SCREEN(CirculaoryScripts, CirculatoryButtons, CirculatoryText)

#undef ANATOMY_ORGAN_SCREEN

}  // namespace anatomy
